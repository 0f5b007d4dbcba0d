#include "platform/audio/device_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "platform/audio/audio_backend.h"
#include "support/test_game.h"

namespace {
constexpr long HEADER = 24;  // bytes before the samples, as in a baked clip

// Samples that change from frame to frame and between channels, so a frame out of place shows.
std::vector<float> Signal(int frames, int channels) {
  std::vector<float> s(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = 0.9f * std::sin(static_cast<float>(i) * 0.37f) * std::cos(static_cast<float>(i) * 1e-4f);
  return s;
}

// The same samples as a clip in memory and as one read from a file.
struct ClipPair {
  AudioClipPtr memory, file;
};

ClipPair WriteClip(const TempDir& dir, int frames, int channels) {
  std::vector<float> samples = Signal(frames, channels);
  std::string path = dir.file("clip" + std::to_string(channels) + ".pcm");
  std::ofstream out(path, std::ios::binary);
  out << std::string(HEADER, 'h');
  out.write(reinterpret_cast<const char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
  out.close();
  return {std::make_shared<AudioClip>("memory", channels, samples),
          AudioClip::FromFile("file", path, HEADER, channels, frames)};
}

// Waits (up to a second) for the device to move the voice past `after`.
int64_t PositionPast(AudioVoice voice, int64_t after) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  int64_t at = AudioBackend::StreamPosition(voice);
  while (at <= after && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    at = AudioBackend::StreamPosition(voice);
  }
  return at;
}
}  // namespace

// A clip several windows long, streamed in uneven pieces, gives the samples of converting it
// whole: across window refills, at the loop seam and after the end of a one-shot.
TEST(DeviceStream, PlaysTheSamplesOfAWholeConversion) {
  TempDir dir;
  const int frames = 3 * DeviceStream::WINDOW_FRAMES + 123;
  struct Case {
    int channels;
    float pitch;
    bool loop;
  } cases[] = {{2, 1, true}, {1, 1, false}, {2, 1.26f, true}, {1, 0.8f, true}, {2, 0.9f, false}};
  for (const Case& c : cases) {
    ClipPair clips = WriteClip(dir, frames, c.channels);
    ASSERT_TRUE(clips.file);
    EXPECT_TRUE(clips.file->streamed());
    std::vector<int16_t> whole = DevicePcm(*clips.memory, c.pitch);
    EXPECT_EQ(DevicePcm(*clips.file, c.pitch), whole);
    DeviceStream stream(*clips.file, c.pitch, c.loop);
    int n = static_cast<int>(whole.size() / 2);
    ASSERT_EQ(stream.frameCount(), n);
    std::vector<int16_t> out;
    int pieces[] = {1000, 777, 4096, 1, 3000};
    for (int k = 0; static_cast<int>(out.size() / 2) < 2 * n + 500; ++k) {
      std::vector<int16_t> piece(static_cast<size_t>(pieces[k % 5]) * 2);
      stream.Fill(piece.data(), pieces[k % 5]);
      out.insert(out.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(stream.position(), static_cast<int64_t>(out.size() / 2));
    bool same = true;
    for (size_t i = 0; i < out.size() && same; ++i) {
      size_t frame = i / 2;
      int16_t expected = frame < static_cast<size_t>(n) || c.loop ? whole[i % whole.size()] : 0;
      same = out[i] == expected;
      EXPECT_EQ(out[i], expected) << c.channels << " ch, pitch " << c.pitch << ", frame " << frame;
    }
  }
}

// Music read from its file goes through the device: it moves on while playing, holds its place
// while paused and lets go of its channel when stopped mid-stream.
TEST(DeviceStream, PausesResumesAndStopsOnTheDevice) {
  TestGame game;
  TempDir dir;
  ClipPair clips = WriteClip(dir, 2 * DeviceStream::WINDOW_FRAMES, 2);
  AudioVoice voice = AudioBackend::Play(*clips.file, 1, true, true);
  ASSERT_TRUE(voice);
  AudioBackend::SetMix(voice, 1, 0);
  EXPECT_EQ(AudioBackend::PlayingChannels(), 1);
  int64_t playing = PositionPast(voice, 0);
  EXPECT_GT(playing, 0);

  AudioBackend::SetPaused(voice, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a fill under way finishes
  int64_t held = AudioBackend::StreamPosition(voice);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(AudioBackend::StreamPosition(voice), held);

  AudioBackend::SetPaused(voice, false);
  EXPECT_GT(PositionPast(voice, held), held);

  AudioBackend::Stop(voice);
  EXPECT_EQ(AudioBackend::PlayingChannels(), 0);
  EXPECT_EQ(AudioBackend::StreamPosition(voice), -1);

  // A clip going away mid-stream takes its voice with it.
  voice = AudioBackend::Play(*clips.file, 1, true, true);
  EXPECT_EQ(AudioBackend::PlayingChannels(), 1);
  clips.file.reset();
  EXPECT_EQ(AudioBackend::PlayingChannels(), 0);
  EXPECT_EQ(AudioBackend::StreamPosition(voice), -1);
}
