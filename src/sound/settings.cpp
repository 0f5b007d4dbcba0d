/*
 * Caches the three settings in static fields and ties the cache to the path of the preferences
 * file. Getters and setters check that path first, so a changed path is noticed on the next
 * access.
 */
#include "sound/settings.h"

#include <string>

#include "platform/store/player_prefs.h"

namespace {
// The store the values were read from: a new data folder (a new run) reads them afresh.
std::string loadedFrom;
bool loaded = false;
}  // namespace

void Settings::EnsureLoaded() {
  std::string path = PlayerPrefs::FilePath();
  if (loaded && path == loadedFrom) return;
  Reload();
}

void Settings::Reload() {
  loadedFrom = PlayerPrefs::FilePath();
  loaded = true;
  // A store without the key counts as on, and so does any nonzero number.
  _musicEnabled = PlayerPrefs::GetInt("MusicEnabled", 1) != 0;
  _soundEnabled = PlayerPrefs::GetInt("SoundEnabled", 1) != 0;
  _language = PlayerPrefs::GetInt("Language", 0);
}

bool Settings::MusicEnabled() {
  EnsureLoaded();
  return _musicEnabled;
}

void Settings::SetMusicEnabled(bool value) {
  EnsureLoaded();
  _musicEnabled = value;
  PlayerPrefs::SetInt("MusicEnabled", value ? 1 : 0);
  // Raised last, so a listener that asks MusicEnabled already gets the new value.
  OnMusicChanged(value);
}

bool Settings::SoundEnabled() {
  EnsureLoaded();
  return _soundEnabled;
}

void Settings::SetSoundEnabled(bool value) {
  EnsureLoaded();
  _soundEnabled = value;
  PlayerPrefs::SetInt("SoundEnabled", value ? 1 : 0);
  OnSoundChanged(value);
}

int Settings::Language() {
  EnsureLoaded();
  return _language;
}

void Settings::SetLanguage(int value) {
  EnsureLoaded();
  _language = value;
  PlayerPrefs::SetInt("Language", value);
}
