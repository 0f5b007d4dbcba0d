#pragma once
// AudioManager: the one long-lived music player. Fades the menu track in and out, mutes it for
// the loot-box window and follows the music setting.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class GameObject;

class AudioManager : public Component {
 public:
  static inline Ref<AudioManager> Instance;
  /// Raised when the loot-box window opens and again when it closes.
  static inline Event<> OnMuteMusic;

  /// The music player on the same object (taken when the object is created).
  Ref<AudioSource> musicAudioSource;
  /// The full music volume.
  float musicVolume = 0.6f;

  /// Starts the track from silence and fades it in (silent while music is off). Does nothing
  /// while it is already playing.
  void PlayMusic();
  /// Fades out, then stops playback.
  void StopMusic();
  /// Between silence and full volume (only while music is on).
  void MuteMusic();
  /// Raises the volume by half the frame time each frame up to musicVolume (game time).
  Routine IncreaseMusicVolume();
  /// Lowers the volume by half the frame time each frame down to 0, then stops (game time).
  Routine DecreaseMusicVolume();
  void OnMusicChange(bool value);
  void OnSoundChange(bool value);

  /// Builds the "AudioManager" object with its music player holding the menu track.
  static GameObject* Create(AudioClipPtr music);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartFade(Routine fade, bool out);
  bool fadingOut_ = false;
  RoutineHandle fade_;
};
