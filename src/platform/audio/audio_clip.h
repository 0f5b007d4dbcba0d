#pragma once
// A sound as samples: 32-bit float PCM at 44.1 HZ, mono or stereo (interleaved). Clips are
// made by the synthesizer from recipes or read from a file; sources share them by pointer.

#include <memory>
#include <string>
#include <vector>

class AudioClip {
 public:
  static constexpr int FREQUENCY = 44100;

  /// samples: interleaved frames of `channels` (1 or 2) values in -1..1.
  AudioClip(std::string name, int channels, std::vector<float> samples);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// Reads a sound file (WAV, and what the mixer decodes); null and a log line on failure.
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  std::string name;

  int channels() const { return channels_; }
  int frequency() const { return FREQUENCY; }
  /// Number of frames (one value per channel each).
  int frameCount() const { return channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0; }
  /// Seconds at pitch 1.
  float length() const { return static_cast<float>(frameCount()) / FREQUENCY; }
  const std::vector<float>& data() const { return data_; }
  /// Largest absolute sample value.
  float Peak() const;
  /// Root mean square of the samples in [from, to) seconds (the whole clip by default).
  float Rms(float fromSeconds = 0, float toSeconds = -1) const;

 private:
  int channels_;
  std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;
