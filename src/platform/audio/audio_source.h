#pragma once
// AudioSource: plays a clip from a game object. A source with spatialBlend above 0 is quieter
// the farther it is from the AudioListener and pans toward its side. Playback follows real
// time, so slowing or stopping game time does not stop sound; pausing is asked for explicitly
// (Pause, or AudioListener::pause for everything).

#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

enum class AudioRolloffMode {
  /// minDistance / distance beyond minDistance, held at its maxDistance value farther out.
  Logarithmic,
  /// Full volume up to minDistance, falling in a straight line to 0 at maxDistance.
  Linear,
  /// customRolloffCurve over distance / maxDistance.
  Custom,
};

/// Gain (0..1) and pan (-1 left .. 1 right) a source plays with.
struct SpatialMix {
  float gain = 0;
  float pan = 0;
};

class AudioSource : public Cloneable<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource&) = default;  // a copy starts silent (see Playback)
  ~AudioSource() override;

  AudioClipPtr clip;
  /// 0..1.
  float volume = 1;
  /// Speed factor (2 plays an octave up and twice as fast). Read when Play is called.
  float pitch = 1;
  /// Read when Play is called.
  bool loop = false;
  bool mute = false;
  /// Plays the clip when the component is enabled.
  bool playOnAwake = true;
  /// 0 plain stereo, 1 fully positional.
  float spatialBlend = 0;
  /// World units.
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  /// Keys (distance / maxDistance, volume), straight lines between them, for Custom.
  std::vector<Vector2> customRolloffCurve;
  /// Kept for the game's sound settings; our mixer does not shift pitch with speed.
  float dopplerLevel = 1;
  /// Degrees: 0 a point that pans fully, 180 heard evenly on both sides, 360 inverted.
  float spread = 0;
  /// Keeps playing while AudioListener::pause is set (interface sounds).
  bool ignoreListenerPause = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// Started and neither stopped nor at the end of a clip that does not loop (paused counts).
  bool isPlaying() const { return pb_.playing; }
  bool isPaused() const { return pb_.paused; }
  /// Seconds into the clip.
  float time() const { return pb_.time; }
  /// The mix of the last update, master volume and mute included.
  SpatialMix mix() const { return pb_.mix; }

  /// The distance factor alone (0..1) for a source this far from the listener.
  float Attenuation(float distance) const;
  /// Gain and pan for this source at sourcePos heard by a listener at listenerPos whose right
  /// points along listenerRight.
  SpatialMix ComputeMix(Vector3 sourcePos, Vector3 listenerPos, Vector3 listenerRight) const;

  /// Moves playback on by realSeconds and refreshes the mix (called by the mixer each frame).
  void Advance(float realSeconds, bool listenerPaused);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool music_ = false;

 private:
  // What is playing right now belongs to this source alone: copies start silent.
  struct Playback {
    bool playing = false;
    bool paused = false;
    bool heldByListener = false;
    bool loop = false;
    float pitch = 1;
    float time = 0;
    int64_t startedFrame = -1;
    SpatialMix mix;
    SpatialMix sent{-1, 0};  // what the device has; the device is told only of changes
    AudioVoice voice;
    Playback() = default;
    Playback(const Playback&) {}
    Playback& operator=(const Playback&) { return *this; }
  };
  void RefreshMix();
  Playback pb_;
};
