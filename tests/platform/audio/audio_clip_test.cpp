/*
 * Checks that WAV files load as clips with the right name, length and loudness, whether the audio
 * device is open or closed, and that unreadable or absent files give no clip. Samples passed in
 * directly then test the measurements alone.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/audio/audio_backend.h"
#include "support/test_game.h"

namespace {
// A 16-bit mono WAV of a 441 Hz sine at half level.
void WriteWav(const std::string& path, int rate, float seconds) {
  int frames = static_cast<int>(rate * seconds);
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 0.25 s at 44100 Hz is 11025 frames, so 36 +
  // 22050. Integers are written in the machine's byte order, which must be little-endian.
  u32(36 + frames * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(frames * 2);
  for (int i = 0; i < frames; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(
        16384 * std::sin(2 * 3.14159265 * 441 * i / static_cast<double>(rate)))));
}
}  // namespace

TEST(AudioClip, LoadsWavWithAndWithoutTheDevice) {
  TestGame game;
  TempDir dir;
  WriteWav(dir.file("blip.wav"), 44100, 0.25f);
  WriteWav(dir.file("low.wav"), 22050, 0.5f);
  ASSERT_TRUE(AudioBackend::IsOpen());
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass repeats the same checks with the device closed.
    if (pass == 1) AudioBackend::Close();
    auto clip = AudioClip::Load(dir.file("blip.wav"));
    ASSERT_TRUE(clip) << pass;
    EXPECT_EQ(clip->name, "blip");
    EXPECT_NEAR(clip->length(), 0.25f, 1e-3) << pass;
    // 16384 of 32768 is a peak of 0.5, and a sine's RMS is its peak over the square root of 2.
    EXPECT_NEAR(clip->Peak(), 0.5f, 0.01f) << pass;
    EXPECT_NEAR(clip->Rms(), 0.5f / std::sqrt(2.0f), 0.01f) << pass;
    // Other rates are converted to ours.
    auto low = AudioClip::Load(dir.file("low.wav"));
    ASSERT_TRUE(low) << pass;
    EXPECT_NEAR(low->length(), 0.5f, 2e-3) << pass;
  }
  AudioBackend::Open(true);

  LogCapture log;
  std::ofstream(dir.file("junk.wav")) << "not a sound";
  EXPECT_FALSE(AudioClip::Load(dir.file("junk.wav")));
  EXPECT_FALSE(AudioClip::Load(dir.file("missing.wav")));
  EXPECT_TRUE(log.Contains("junk.wav could not be read"));
}

TEST(AudioClip, MeasuresAndKeepsWholeFrames) {
  AudioClip c("odd", 2, {0.5f, -1, 0.25f, 0.25f, 0.1f});  // the half frame is dropped
  EXPECT_EQ(c.frameCount(), 2);
  // Peak goes by magnitude, so -1 counts as 1.
  EXPECT_FLOAT_EQ(c.Peak(), 1);
  EXPECT_NEAR(c.Rms(), std::sqrt((0.25f + 1 + 0.0625f + 0.0625f) / 4), 1e-6);
  EXPECT_FLOAT_EQ(c.length(), 2.0f / 44100);
}
