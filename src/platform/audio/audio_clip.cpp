/*
 * Keeps a sound as interleaved float samples, either in memory or behind an open file descriptor;
 * a negative fd_ marks the memory kind. Load makes memory clips, decoding through the mixer when
 * the device is open and through SDL's WAV reader otherwise. FromFile makes the kind that stays in
 * its file, and Read serves frames of both kinds through one call. Peak and Rms walk memory
 * directly but take a file in pieces, so measuring long music never loads it whole.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_backend.h"
#include "platform/core/log.h"

// The channel count is clamped before anything divides by it, so a count of 0 becomes mono.
AudioClip::AudioClip(std::string n, int channels, std::vector<float> samples)
    : name(std::move(n)), channels_(std::clamp(channels, 1, 2)), data_(std::move(samples)) {
  // A trailing partial frame is dropped: 7 values in stereo become 6, which is 3 frames.
  data_.resize(data_.size() - data_.size() % static_cast<size_t>(channels_));
  frames_ = static_cast<int>(data_.size()) / channels_;
}

// Takes over fd, which the destructor closes. Nothing is checked here; FromFile has already done
// so.
AudioClip::AudioClip(std::string n, int channels, int fd, long offset, int frames)
    : name(std::move(n)), channels_(channels), frames_(frames), fd_(fd), offset_(offset) {}

// The backend lets go of the clip first, because a voice may still be reading through fd_. Closed
// earlier, the descriptor number could be reused and the voice would read some other file.
AudioClip::~AudioClip() {
  AudioBackend::ReleaseClip(this);
  if (fd_ >= 0) close(fd_);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(std::string name, const std::string& path,
                                               long offset, int channels, int frames) {
  // A wrong channel count is refused rather than clamped as for memory clips, since it would
  // misplace every frame in the file.
  if ((channels != 1 && channels != 2) || frames < 0 || offset < 0) return nullptr;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Log::Warning("Sound file ", path, " could not be opened: ", std::strerror(errno));
    return nullptr;
  }
  struct stat st {};
  // Worked out in 64 bits: 300 million stereo frames need 2.4 billion bytes, more than a 32-bit
  // int holds.
  auto need = static_cast<long long>(offset) +
              static_cast<long long>(frames) * channels * static_cast<long long>(sizeof(float));
  if (fstat(fd, &st) != 0 || st.st_size < need) {
    Log::Warning("Sound file ", path, " is shorter than its ", frames, " frames");
    close(fd);
    return nullptr;
  }
  // The constructor is private, so std::make_shared cannot reach it.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, fd, offset, frames));
}

int AudioClip::Read(int first, int count, float* out) const {
  first = std::clamp(first, 0, frames_);
  // A request past the end is cut short: from 100 frames, first 90 and count 20 give 10 frames,
  // and the rest of out is left untouched.
  count = std::clamp(count, 0, frames_ - first);
  size_t values = static_cast<size_t>(count) * channels_;
  size_t from = static_cast<size_t>(first) * channels_;
  if (fd_ < 0) {
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(from), values, out);
    return count;
  }
  auto* bytes = reinterpret_cast<char*>(out);
  size_t want = values * sizeof(float), got = 0;
  off_t at = offset_ + static_cast<off_t>(from * sizeof(float));
  while (got < want) {
    // pread takes its position as an argument and leaves the descriptor's own offset alone, so
    // voices on several threads can read one clip at once. It may return less than asked, hence
    // the loop; end of file and errors both end it.
    ssize_t n = pread(fd_, bytes + got, want - got, at + static_cast<off_t>(got));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // A file cut short under us plays silence rather than garbage.
  std::fill(bytes + got, bytes + want, 0);
  // The full count is returned even when part of it is filled silence, so callers cannot tell a
  // shortened file from a quiet one.
  return count;
}

namespace {
// Calls f on every sample of frames [a, b), a piece at a time for a clip read from its file.
template <typename F>
void EachSample(const AudioClip& clip, int a, int b, F f) {
  // Counted in frames. A range of 40000 is read as 16384, 16384 and 7232, all through one buffer
  // that is sized down for shorter ranges.
  constexpr int PIECE = 16384;
  std::vector<float> buf(static_cast<size_t>(std::min(PIECE, std::max(0, b - a))) *
                         clip.channels());
  for (int at = a; at < b; at += PIECE) {
    int n = clip.Read(at, std::min(PIECE, b - at), buf.data());
    for (size_t i = 0; i < static_cast<size_t>(n) * clip.channels(); ++i) f(buf[i]);
  }
}
}  // namespace

float AudioClip::Peak() const {
  float p = 0;
  if (fd_ < 0) {
    for (float v : data_) p = std::max(p, std::fabs(v));
    return p;
  }
  EachSample(*this, 0, frames_, [&](float v) { p = std::max(p, std::fabs(v)); });
  return p;
}

float AudioClip::Rms(float fromSeconds, float toSeconds) const {
  int frames = frameCount();
  int a = std::clamp(static_cast<int>(fromSeconds * FREQUENCY), 0, frames);
  // A negative end means the end of the clip. An end before the start is raised to the start, so
  // the range is empty and the result is 0.
  int b = toSeconds < 0 ? frames : std::clamp(static_cast<int>(toSeconds * FREQUENCY), a, frames);
  if (b <= a) return 0;
  double sum = 0;
  if (fd_ < 0) {
    for (size_t i = static_cast<size_t>(a) * channels_; i < static_cast<size_t>(b) * channels_; ++i)
      sum += static_cast<double>(data_[i]) * data_[i];
  } else {
    EachSample(*this, a, b, [&](float v) { sum += static_cast<double>(v) * v; });
  }
  // Divides by values, not frames, so both channels share the mean: stereo with one side at a
  // constant 1 and the other silent gives about 0.707.
  return static_cast<float>(std::sqrt(sum / (static_cast<double>(b - a) * channels_)));
}

namespace {
// Cuts at the last slash of either kind and then at the last dot: "sfx/step.01.wav" gives
// "step.01".
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// Without an open device SDL's own WAV reader and converter still give us the samples.
std::shared_ptr<AudioClip> LoadWithoutDevice(const std::string& path) {
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
    Log::Warning("Sound file ", path, " could not be read: ", SDL_GetError());
    return nullptr;
  }
  // Files with more than two channels are mixed down to stereo by the converter.
  int channels = wav.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(channels), AudioClip::FREQUENCY) < 0) {
    Log::Warning("Sound file ", path, " has a format we cannot convert: ", SDL_GetError());
    SDL_FreeWAV(buf);
    return nullptr;
  }
  // SDL converts in place and the data may grow on the way, so the buffer needs len_mult times the
  // source size.
  std::vector<Uint8> work(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
  std::copy(buf, buf + len, work.begin());
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Warning("Sound file ", path, " could not be converted: ", SDL_GetError());
    return nullptr;
  }
  // len_cvt is the size after conversion. When none was needed the bytes read are already floats
  // in the right layout.
  int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
  std::vector<float> samples(static_cast<size_t>(outBytes) / sizeof(float));
  std::copy_n(reinterpret_cast<const float*>(work.data()), samples.size(), samples.begin());
  return std::make_shared<AudioClip>(BaseName(path), channels, std::move(samples));
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  if (!AudioBackend::IsOpen()) return LoadWithoutDevice(path);
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    Log::Warning("Sound file ", path, " could not be read: ", SDL_GetError());
    return nullptr;
  }
  // We close the file ourselves: the mixer forgets to when it cannot make sense of one.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
  SDL_RWclose(file);
  if (!chunk) {
    Log::Warning("Sound file ", path, " could not be read: ", Mix_GetError());
    return nullptr;
  }
  // The device was opened as 16-bit stereo at 44.1 HZ with no changes allowed, so the mixer
  // hands back exactly that.
  size_t count = chunk->alen / sizeof(Sint16);
  std::vector<float> samples(count);
  const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
  // Dividing by 32768 maps the lowest value, -32768, to exactly -1 and the highest to just under
  // 1.
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
  Mix_FreeChunk(chunk);
  return std::make_shared<AudioClip>(BaseName(path), 2, std::move(samples));
}
