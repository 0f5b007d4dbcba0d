#pragma once
// A sound as samples: 32-bit float PCM at 44.1 HZ, mono or stereo (interleaved). Clips are
// made by the synthesizer from recipes or read from a file; sources share them by pointer.
// A long clip (the music) can stay in its file and be read a piece at a time as it plays.

#include <memory>
#include <string>
#include <vector>

class AudioClip {
 public:
  static constexpr int FREQUENCY = 44100;

  /// samples: interleaved frames of `channels` (1 or 2) values in -1..1.
  AudioClip(std::string name, int channels, std::vector<float> samples);
  ~AudioClip();
  /// A clip whose samples stay in the file at path: frames interleaved frames of 32-bit floats
  /// from byte offset on, read when they are needed. Null and a log line when the file cannot
  /// be opened or is too short.
  static std::shared_ptr<AudioClip> FromFile(std::string name, const std::string& path, long offset,
                                             int channels, int frames);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// Reads a sound file (WAV, and what the mixer decodes); null and a log line on failure.
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  std::string name;

  int channels() const { return channels_; }
  int frequency() const { return FREQUENCY; }
  /// Number of frames (one value per channel each).
  int frameCount() const { return frames_; }
  /// Seconds at pitch 1.
  float length() const { return static_cast<float>(frameCount()) / FREQUENCY; }
  /// The samples of a clip held in memory; empty for one read from its file.
  const std::vector<float>& data() const { return data_; }
  /// Read from its file as it plays rather than held in memory.
  bool streamed() const { return fd_ >= 0; }
  /// Copies the frames [first, first + count) that the clip has into out (interleaved, count
  /// frames of room); the number copied. Safe from any thread.
  int Read(int first, int count, float* out) const;
  /// Largest absolute sample value.
  float Peak() const;
  /// Root mean square of the samples in [from, to) seconds (the whole clip by default).
  float Rms(float fromSeconds = 0, float toSeconds = -1) const;

 private:
  AudioClip(std::string name, int channels, int fd, long offset, int frames);

  int channels_;
  int frames_;
  std::vector<float> data_;
  int fd_ = -1;
  long offset_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;
