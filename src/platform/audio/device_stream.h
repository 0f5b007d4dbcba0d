#pragma once
// A clip as the device plays it: 16-bit stereo at 44.1 HZ, resampled for one pitch by linear
// interpolation. Short clips are converted whole (DevicePcm); a clip read from its file is
// converted as it plays (DeviceStream), through a window of its frames a few thousand long,
// into exactly the samples the whole conversion gives.

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"

/// Frames of the clip at this pitch, one pass.
int DeviceFrameCount(const AudioClip& clip, float pitch);

/// The whole clip at this pitch, interleaved left and right.
std::vector<int16_t> DevicePcm(const AudioClip& clip, float pitch);

class DeviceStream {
 public:
  /// Source frames held at a time (the only samples of the clip kept in memory).
  static constexpr int WINDOW_FRAMES = 8192;

  /// The clip must outlive the stream.
  DeviceStream(const AudioClip& clip, float pitch, bool loop);

  /// Writes the next frames, interleaved left and right: the clip round and round when it
  /// loops, else silence once it has ended.
  void Fill(int16_t* stereo, int frames);
  /// Device frames written so far (may be read while another thread fills).
  int64_t position() const { return position_.load(std::memory_order_relaxed); }
  /// Frames of one pass.
  int frameCount() const { return frames_; }
  const AudioClip& clip() const { return clip_; }

 private:
  // Source frames i0 and i1 (i0 <= i1 <= i0 + 1) from the window, refilled from the clip when
  // they lie outside it.
  std::pair<const float*, const float*> Frames(int i0, int i1);

  const AudioClip& clip_;
  double step_;
  int frames_;
  bool loop_;
  std::atomic<int64_t> position_ = 0;
  std::vector<float> window_;
  int windowStart_ = 0, windowFrames_ = 0;
};
