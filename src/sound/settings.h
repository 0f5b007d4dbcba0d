#pragma once
// The player's three settings: music on or off, sound effects on or off, and the language.
// Read from the preferences store on first use and written through on every change.

#include "platform/core/event.h"

class Settings {
 public:
  /// Raised with the new value when music is turned on or off.
  static inline Event<bool> OnMusicChanged;
  /// Raised with the new value when sound effects are turned on or off.
  static inline Event<bool> OnSoundChanged;

  static bool MusicEnabled();
  /// Stores, writes "MusicEnabled" (1 or 0) and raises OnMusicChanged.
  static void SetMusicEnabled(bool value);
  static bool SoundEnabled();
  /// Stores, writes "SoundEnabled" (1 or 0) and raises OnSoundChanged.
  static void SetSoundEnabled(bool value);
  /// Index of the chosen locale (0 English, 1 Russian).
  static int Language();
  /// Stores and writes "Language"; no event.
  static void SetLanguage(int value);

  /// Reads the three values from the preferences again (the store was replaced).
  static void Reload();

 private:
  static void EnsureLoaded();
  static inline bool _musicEnabled = true;
  static inline bool _soundEnabled = true;
  static inline int _language = 0;
};
