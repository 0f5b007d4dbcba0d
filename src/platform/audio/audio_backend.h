#pragma once
// The sound device behind the audio components (SDL2_mixer inside audio_backend.cpp). When the
// device could not be opened every call does nothing, so the game runs silent.

#include <cstdint>

class AudioClip;

/// A clip playing on a mixer channel; stale once the channel has been given to another sound.
struct AudioVoice {
  int channel = -1;
  uint64_t generation = 0;
  explicit operator bool() const { return channel >= 0; }
};

namespace AudioBackend {
/// Opens the device (the dummy driver when headless). False, with one warning, when it fails.
bool Open(bool headless);
void Close();
bool IsOpen();
/// Open on the dummy driver (a headless run).
bool IsHeadless();
/// Silences every channel; the device stays open.
void HaltAll();
/// Starts the clip resampled by pitch; music goes to the channel kept for it. A clip read from
/// its file is converted as it plays; others are converted whole once per pitch. An empty voice
/// when the device is closed or every channel is busy.
AudioVoice Play(const AudioClip& clip, float pitch, bool loop, bool music);
void Stop(AudioVoice voice);
void SetPaused(AudioVoice voice, bool paused);
/// gain 0..1, pan -1 (left) .. 1 (right).
void SetMix(AudioVoice voice, float gain, float pan);
/// Stops whatever plays the clip and drops its device buffers (the clip is going away).
void ReleaseClip(const AudioClip* clip);
/// Device frames a voice playing a clip read from its file has sounded; -1 for other voices.
int64_t StreamPosition(AudioVoice voice);
/// Device-side voices currently sounding (for checks).
int PlayingChannels();
}  // namespace AudioBackend
