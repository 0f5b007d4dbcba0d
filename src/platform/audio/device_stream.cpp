/*
 * Turns clip frames into the 16-bit stereo the device takes, resampled by pitch. DevicePcm
 * converts a whole clip at once, while DeviceStream converts block by block as Fill is called,
 * reading the clip through a sliding window. Both go through the same Step, DeviceFrameCount and
 * Convert, so a clip sounds the same either way.
 */
#include "platform/audio/device_stream.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Pitch to a thousandth: the device buffers of a clip are kept per pitch.
double Step(float pitch) {
  // 1.2346 becomes 1.235. A pitch under 0.0005 becomes 0, which DeviceFrameCount answers with no
  // frames.
  return static_cast<double>(std::lround(pitch * 1000.0f)) / 1000.0;
}

int16_t ToPcm(float v) {
  // Clamped first, as a sample beyond full scale would otherwise wrap to the opposite sign.
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Device frame i of the clip: the two source frames either side of i * step, blended.
// framesAt(i0, i1) gives both source frames at once.
template <typename FramesAt>
void Convert(int i, double step, int channels, int lastFrame, FramesAt framesAt, int16_t* out) {
  // Linear interpolation between neighbours is plenty for the small pitch changes we use.
  double pos = i * step;
  // At step 1.5, device frame 3 falls at 4.5: source frames 4 and 5, half of each. On the last
  // source frame i1 stays put and the frame blends with itself.
  int i0 = static_cast<int>(pos);
  int i1 = std::min(i0 + 1, lastFrame);
  auto f = static_cast<float>(pos - i0);
  auto [a, b] = framesAt(i0, i1);
  for (int c = 0; c < 2; ++c) {
    // A mono clip gives its one channel to both sides.
    int sc = std::min(c, channels - 1);
    out[c] = ToPcm(a[sc] * (1 - f) + b[sc] * f);
  }
}
}  // namespace

int DeviceFrameCount(const AudioClip& clip, float pitch) {
  double step = Step(pitch);
  // Higher pitch means fewer frames: 44100 at pitch 2 give 22050. Rounding down keeps the last
  // position inside the clip.
  return step > 0 ? static_cast<int>(clip.frameCount() / step) : 0;
}

std::vector<int16_t> DevicePcm(const AudioClip& clip, float pitch) {
  int outFrames = DeviceFrameCount(clip, pitch);
  std::vector<int16_t> pcm(static_cast<size_t>(outFrames) * 2);
  if (outFrames == 0) return pcm;
  std::vector<float> owned;
  const float* src = clip.data().data();
  if (clip.streamed()) {
    owned.resize(static_cast<size_t>(clip.frameCount()) * clip.channels());
    clip.Read(0, clip.frameCount(), owned.data());
    src = owned.data();
  }
  int ch = clip.channels();
  auto framesAt = [&](int i0, int i1) {
    return std::pair{src + static_cast<size_t>(i0) * ch, src + static_cast<size_t>(i1) * ch};
  };
  double step = Step(pitch);
  for (int i = 0; i < outFrames; ++i)
    Convert(i, step, ch, clip.frameCount() - 1, framesAt, &pcm[static_cast<size_t>(i) * 2]);
  return pcm;
}

DeviceStream::DeviceStream(const AudioClip& clip, float pitch, bool loop)
    : clip_(clip),
      step_(Step(pitch)),
      frames_(DeviceFrameCount(clip, pitch)),
      loop_(loop),
      window_(static_cast<size_t>(WINDOW_FRAMES) * clip.channels()) {}

std::pair<const float*, const float*> DeviceStream::Frames(int i0, int i1) {
  // The window restarts at i0, so forward playback reads the file only once per window. A loop
  // going back to the beginning lands before windowStart_ and refills it too.
  if (i0 < windowStart_ || i1 >= windowStart_ + windowFrames_) {
    windowStart_ = i0;
    windowFrames_ = clip_.Read(i0, WINDOW_FRAMES, window_.data());
  }
  auto at = [this](int i) {
    return window_.data() + static_cast<size_t>(i - windowStart_) * clip_.channels();
  };
  // The pointers hold only until the next call, which may refill the window.
  return {at(i0), at(i1)};
}

void DeviceStream::Fill(int16_t* stereo, int frames) {
  int ch = clip_.channels();
  int last = clip_.frameCount() - 1;
  auto framesAt = [this](int i0, int i1) { return Frames(i0, i1); };
  int64_t at = position_.load(std::memory_order_relaxed);
  for (int k = 0; k < frames; ++k, ++at) {
    int16_t* out = stereo + static_cast<size_t>(k) * 2;
    // A looping stream wraps only the index: with 100 frames, position 250 reads frame 50 while
    // the position itself keeps counting. An empty clip skips the modulo by zero and falls through
    // to silence.
    int64_t i = loop_ && frames_ > 0 ? at % frames_ : at;
    if (i >= frames_) {
      out[0] = out[1] = 0;
      continue;
    }
    Convert(static_cast<int>(i), step_, ch, last, framesAt, out);
  }
  // Stored once per block, so a reader sees the position move in whole blocks.
  position_.store(at, std::memory_order_relaxed);
}
