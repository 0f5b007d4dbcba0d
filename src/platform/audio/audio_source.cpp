/*
 * Runs one clip at a time for a game object. Play takes a voice from the backend and starts a
 * clock kept here; Advance moves that clock each frame, and the clock, not the device, decides
 * when a clip has ended, so playback states stay right in a silent run. RefreshMix works out gain
 * and pan and passes on changes. A pause asked of the source and a hold by the listener are kept
 * apart, and the voice runs only when neither is set.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

// The mixer keeps plain pointers, so a source that stayed listed would be advanced after its
// death.
AudioSource::~AudioSource() {
  AudioBackend::Stop(pb_.voice);
  AudioMixer::Get().Remove(this);
}

void AudioSource::Play() {
  if (!clip) {
    Log::Debug("AudioSource on ", gameObject() ? gameObject()->name : std::string("?"),
               " has no clip to play");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Debug("AudioSource on ", gameObject() ? gameObject()->name : std::string("?"),
               " is disabled and cannot play");
    return;
  }
  // Playing again restarts from the beginning. The old voice has to be stopped while its handle is
  // still known.
  AudioBackend::Stop(pb_.voice);
  pb_.playing = true;
  pb_.paused = false;
  pb_.time = 0;
  pb_.loop = loop;
  // Pitch and loop are copied so that changing the fields during playback cannot set the clock
  // apart from the device. The lower limit keeps the clock moving forward.
  pb_.pitch = std::clamp(pitch, 0.05f, 8.0f);
  pb_.startedFrame = Time::frameCount;
  pb_.voice = AudioBackend::Play(*clip, pb_.pitch, pb_.loop, music_);
  // No real mix has a gain of -1, so the RefreshMix below is sure to send the first one to the new
  // voice.
  pb_.sent = {-1, 0};
  pb_.heldByListener = AudioListener::pause && !ignoreListenerPause;
  if (pb_.heldByListener) AudioBackend::SetPaused(pb_.voice, true);
  RefreshMix();
}

void AudioSource::Stop() {
  AudioBackend::Stop(pb_.voice);
  pb_.voice = {};
  pb_.playing = false;
  pb_.paused = false;
  pb_.time = 0;
}

void AudioSource::Pause() {
  if (!pb_.playing || pb_.paused) return;
  pb_.paused = true;
  AudioBackend::SetPaused(pb_.voice, true);
}

void AudioSource::UnPause() {
  if (!pb_.paused) return;
  pb_.paused = false;
  // The voice stays paused if the listener still holds it; Advance lets it go later.
  AudioBackend::SetPaused(pb_.voice, pb_.heldByListener);
}

float AudioSource::Attenuation(float distance) const {
  float lo = std::max(0.0f, minDistance);
  // The small gap keeps the divisions by hi - lo and by hi away from zero.
  float hi = std::max(lo + 1e-4f, maxDistance);
  switch (rolloffMode) {
    case AudioRolloffMode::Linear:
      if (distance <= lo) return 1;
      if (distance >= hi) return 0;
      // With distances 1 and 5, a source at 2 gets (5 - 2) / (5 - 1) = 0.75.
      return (hi - distance) / (hi - lo);
    case AudioRolloffMode::Logarithmic: {
      // A source needs some size to be heard from at all: a centimetre at the least.
      float near = std::max(lo, 0.01f);
      if (distance <= near) return 1;
      // With distances 1 and 500, a source at 4 gets 0.25, and from 500 on it stays at 0.002.
      return near / std::min(distance, std::max(hi, near));
    }
    case AudioRolloffMode::Custom: {
      if (customRolloffCurve.empty()) return 1;
      float x = distance / hi;
      const auto& k = customRolloffCurve;
      if (x <= k.front().x) return std::clamp(k.front().y, 0.0f, 1.0f);
      // Keys must be in rising x order, as the first one at or beyond x ends the search. Between
      // (0, 1) and (0.5, 0.2), x = 0.25 is halfway and gives 0.6.
      for (size_t i = 1; i < k.size(); ++i)
        if (x <= k[i].x) {
          float span = k[i].x - k[i - 1].x;
          float f = span > 0 ? (x - k[i - 1].x) / span : 1;
          return std::clamp(k[i - 1].y + (k[i].y - k[i - 1].y) * f, 0.0f, 1.0f);
        }
      return std::clamp(k.back().y, 0.0f, 1.0f);
    }
  }
  return 1;
}

SpatialMix AudioSource::ComputeMix(Vector3 sourcePos, Vector3 listenerPos,
                                   Vector3 listenerRight) const {
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  float v = std::clamp(volume, 0.0f, 1.0f);
  if (blend <= 0) return {v, 0};
  Vector3 delta = sourcePos - listenerPos;
  float d = delta.magnitude();
  // Only the blended share fades: blend 0.5 with attenuation 0.2 gives 0.5 + 0.1 = 0.6 of the
  // volume.
  float gain = v * ((1 - blend) + blend * Attenuation(d));
  // The share of the direction to the source along the listener's right: -1 left .. 1 right.
  float rightLen = listenerRight.magnitude();
  float side = 0;
  // A source on top of the listener has no direction, so it stays centred instead of dividing by
  // zero.
  if (d > 1e-4f && rightLen > 1e-6f)
    side = (delta.x * listenerRight.x + delta.y * listenerRight.y + delta.z * listenerRight.z) /
           (d * rightLen);
  // Half the spread is the angle: 120 degrees gives cos 60 = 0.5, half the pan.
  float spreadFactor = std::cos(std::clamp(spread, 0.0f, 360.0f) * 0.5f * Deg2Rad);
  return {gain, std::clamp(blend * side * spreadFactor, -1.0f, 1.0f)};
}

// Without a listener the source plays at its plain volume, centred. Mute and master volume come
// last, so they apply either way.
void AudioSource::RefreshMix() {
  SpatialMix m{std::clamp(volume, 0.0f, 1.0f), 0};
  AudioListener* listener = AudioListener::current();
  if (listener && spatialBlend > 0 && transform())
    m = ComputeMix(transform()->position(), listener->transform()->position(),
                   listener->transform()->right());
  m.gain *= mute ? 0.0f : std::clamp(AudioListener::volume, 0.0f, 1.0f);
  pb_.mix = m;
  if (m.gain != pb_.sent.gain || m.pan != pb_.sent.pan) {
    pb_.sent = m;
    AudioBackend::SetMix(pb_.voice, m.gain, m.pan);
  }
}

void AudioSource::Advance(float realSeconds, bool listenerPaused) {
  if (!pb_.playing) return;
  bool hold = listenerPaused && !ignoreListenerPause;
  if (hold != pb_.heldByListener) {
    pb_.heldByListener = hold;
    AudioBackend::SetPaused(pb_.voice, hold || pb_.paused);
  }
  // The frame a sound starts in does not count: it has not been heard yet.
  if (!pb_.paused && !hold && pb_.startedFrame != Time::frameCount) {
    // Clip time runs at pitch: at 2, one real second covers two seconds of the clip.
    pb_.time += realSeconds * pb_.pitch;
    float len = clip ? clip->length() : 0;
    if (pb_.time >= len) {
      // A clip that was removed or is empty stops even when looping, since fmod by 0 would give
      // NaN.
      if (!pb_.loop || len <= 0) {
        Stop();
        return;
      }
      // The overshoot is kept: 2.1 s into a looping 2 s clip becomes 0.1 s.
      pb_.time = std::fmod(pb_.time, len);
    }
  }
  RefreshMix();
}

void AudioSource::OnEnable() {
  AudioMixer::Get().Add(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  AudioMixer::Get().Remove(this);
}
