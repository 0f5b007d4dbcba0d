#include "platform/audio/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/device_stream.h"
#include "platform/core/log.h"

namespace {
constexpr int CHANNELS = 48;
constexpr int MUSIC_CHANNEL = 0;  // reserved: effects never take it

// A clip converted to what the device plays: 16-bit stereo, resampled for one pitch.
struct DeviceBuffer {
  int pitchKey = 0;
  std::vector<Sint16> pcm;
  Mix_Chunk chunk{};
};

struct ChannelState {
  uint64_t generation = 0;
  const AudioClip* clip = nullptr;
  // A clip read from its file: the channel plays silence that this stream writes over.
  std::unique_ptr<DeviceStream> stream;
};

bool open = false;
bool headlessOpen = false;
bool ownsSubsystem = false;
// Kept alive to the very end: clips held in other static caches release their buffers here
// while the program exits.
auto& buffers =
    *new std::unordered_map<const AudioClip*, std::vector<std::unique_ptr<DeviceBuffer>>>;
auto& channels = *new std::vector<ChannelState>;

// What a streamed clip's channel plays, looped: silence that its stream writes over.
constexpr int SILENCE_FRAMES = 4096;
auto& silence = *new std::vector<Sint16>(static_cast<size_t>(SILENCE_FRAMES) * 2, 0);
Mix_Chunk silentChunk{0, reinterpret_cast<Uint8*>(silence.data()),
                      static_cast<Uint32>(silence.size() * sizeof(Sint16)), MIX_MAX_VOLUME};

int PitchKey(float pitch) {
  return static_cast<int>(std::lround(pitch * 1000.0f));
}

DeviceBuffer* BufferFor(const AudioClip& clip, float pitch) {
  int key = PitchKey(pitch);
  auto& list = buffers[&clip];
  for (auto& b : list)
    if (b->pitchKey == key) return b.get();
  auto b = std::make_unique<DeviceBuffer>();
  b->pitchKey = key;
  b->pcm = DevicePcm(clip, pitch);
  b->chunk.allocated = 0;
  b->chunk.abuf = reinterpret_cast<Uint8*>(b->pcm.data());
  b->chunk.alen = static_cast<Uint32>(b->pcm.size() * sizeof(Sint16));
  b->chunk.volume = MIX_MAX_VOLUME;
  list.push_back(std::move(b));
  return list.back().get();
}

// Runs on the device's thread, before the channel's volume and panning are applied.
void StreamEffect(int /*channel*/, void* stream, int len, void* udata) {
  static_cast<DeviceStream*>(udata)->Fill(static_cast<Sint16*>(stream),
                                          len / static_cast<int>(2 * sizeof(Sint16)));
}

// Halts the channel (which takes its stream effect off) and drops its stream.
void Halt(int ch) {
  if (open) Mix_HaltChannel(ch);
  channels[ch].clip = nullptr;
  channels[ch].stream.reset();
}

// Starts a clip read from its file on a free channel (the music channel for music).
int PlayStream(const AudioClip& clip, float pitch, bool loop, bool music) {
  int ch = music ? MUSIC_CHANNEL : -1;
  for (int i = 1; ch < 0 && i < static_cast<int>(channels.size()); ++i)
    if (!Mix_Playing(i)) ch = i;
  if (ch < 0) return -1;
  Halt(ch);
  auto stream = std::make_unique<DeviceStream>(clip, pitch, loop);
  int passes = (stream->frameCount() + SILENCE_FRAMES - 1) / SILENCE_FRAMES;
  if (passes == 0) return -1;
  // Registered while the channel is idle, so the stream's first frames are its first sound.
  Mix_RegisterEffect(ch, StreamEffect, nullptr, stream.get());
  if (Mix_PlayChannel(ch, &silentChunk, loop ? -1 : passes - 1) < 0) {
    Mix_UnregisterEffect(ch, StreamEffect);
    return -1;
  }
  channels[ch].stream = std::move(stream);
  return ch;
}

bool Current(AudioVoice v) {
  return open && v.channel >= 0 && v.channel < static_cast<int>(channels.size()) &&
         channels[v.channel].generation == v.generation;
}
}  // namespace

namespace AudioBackend {

bool Open(bool headless) {
  if (open && headlessOpen == headless) return true;
  Close();
  ownsSubsystem = SDL_WasInit(SDL_INIT_AUDIO) == 0;
  bool initialised = !ownsSubsystem;
  if (ownsSubsystem) {
    // The driver is picked when the subsystem starts; the player's own choice comes back after.
    const char* chosen = getenv("SDL_AUDIODRIVER");
    std::string previous = chosen ? chosen : "";
    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (headless) {
      if (chosen)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
      else
        unsetenv("SDL_AUDIODRIVER");
    }
  }
  if (!initialised) {
    Log::Warning("No sound device (", SDL_GetError(), "); the game runs silent");
    ownsSubsystem = false;
    return false;
  }
  // No format changes allowed: SDL converts for the hardware, and our buffers stay simple.
  if (Mix_OpenAudioDevice(AudioClip::FREQUENCY, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    Log::Warning("The sound device could not be opened (", Mix_GetError(),
                 "); the game runs silent");
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem = false;
    return false;
  }
  Mix_AllocateChannels(CHANNELS);
  Mix_ReserveChannels(1);
  channels.clear();
  channels.resize(CHANNELS);
  open = true;
  headlessOpen = headless;
  return true;
}

void Close() {
  if (!open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsSubsystem = false;
  open = false;
  buffers.clear();
  for (auto& c : channels) {
    c.clip = nullptr;
    c.stream.reset();
  }
}

bool IsOpen() {
  return open;
}

bool IsHeadless() {
  return open && headlessOpen;
}

void HaltAll() {
  if (!open) return;
  Mix_HaltChannel(-1);
  for (auto& c : channels) {
    c.clip = nullptr;
    c.stream.reset();
  }
}

AudioVoice Play(const AudioClip& clip, float pitch, bool loop, bool music) {
  if (!open || clip.frameCount() == 0 || !(pitch > 0.01f)) return {};
  pitch = std::min(pitch, 8.0f);
  int ch = -1;
  if (clip.streamed()) {
    ch = PlayStream(clip, pitch, loop, music);
  } else {
    DeviceBuffer* b = BufferFor(clip, pitch);
    if (b->pcm.empty()) return {};
    ch = Mix_PlayChannel(music ? MUSIC_CHANNEL : -1, &b->chunk, loop ? -1 : 0);
    // The channel's previous sound is over: so is any stream it was playing.
    if (ch >= 0) channels[ch].stream.reset();
  }
  if (ch < 0) {
    Log::Debug("No free sound channel for ", clip.name);
    return {};
  }
  ChannelState& state = channels[ch];
  ++state.generation;
  state.clip = &clip;
  Mix_Volume(ch, 0);  // the caller sets the mix right after
  Mix_SetPanning(ch, 255, 255);
  return {ch, state.generation};
}

void Stop(AudioVoice v) {
  if (!Current(v)) return;
  Halt(v.channel);
}

void SetPaused(AudioVoice v, bool paused) {
  if (!Current(v)) return;
  if (paused)
    Mix_Pause(v.channel);
  else
    Mix_Resume(v.channel);
}

void SetMix(AudioVoice v, float gain, float pan) {
  if (!Current(v)) return;
  Mix_Volume(v.channel,
             static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  pan = std::clamp(pan, -1.0f, 1.0f);
  float left = pan > 0 ? 1 - pan : 1;
  float right = pan < 0 ? 1 + pan : 1;
  Mix_SetPanning(v.channel, static_cast<Uint8>(std::lround(left * 255)),
                 static_cast<Uint8>(std::lround(right * 255)));
}

void ReleaseClip(const AudioClip* clip) {
  auto it = buffers.find(clip);
  if (it == buffers.end() && !clip->streamed()) return;
  for (int ch = 0; ch < static_cast<int>(channels.size()); ++ch)
    if (channels[ch].clip == clip) Halt(ch);
  if (it != buffers.end()) buffers.erase(it);
}

int64_t StreamPosition(AudioVoice v) {
  if (!Current(v) || !channels[v.channel].stream) return -1;
  return channels[v.channel].stream->position();
}

int PlayingChannels() {
  return open ? Mix_Playing(-1) : 0;
}

}  // namespace AudioBackend
