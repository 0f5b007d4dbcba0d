#pragma once
// One-shot sound effects by name. Each effect plays from a short-lived object named "Sound"
// that goes when its clip ends, so effects overlap freely.

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"

class AudioSource;

class SoundManager {
 public:
  /// Every effect of the game; the values are fixed.
  enum class Sound {
    buttonClick = 0,
    buttonClickExit = 1,
    tankUpgrade = 2,
    scrollTanks = 3,
    bulletHitPlatform = 4,
    tankExplosion = 5,
    moveLootCard = 6,
    coinsGet = 7,
    coinsAdd = 8,
    diamondsGet = 9,
    diamondsAdd = 10,
    lootBoxGet = 11,
    lootBoxAdd = 12,
    purchaseDone = 13,
    purchaseTank = 14,
    openLootBox = 15,
    claimPresents = 16,
    boosterUpgrade = 17,
    boosterSet = 18,
    levelUpFill = 19,
    bulletHitTank1 = 20,
    bulletHitTank2 = 21,
    bulletHitTank3 = 22,
    bulletHitTank4 = 23,
    airplaneBombExplosion = 24,
  };
  static constexpr int SOUND_COUNT = 25;

  /// The enumerator's name ("levelUpFill"); "?" for a value outside the list.
  static const char* SoundName(Sound sound);
  static std::optional<Sound> SoundFromName(const std::string& name);

  /// Plays the effect at volume 0..1 (nothing while sound effects are off).
  static void PlaySound(Sound sound, float volume = 1);
  /// The same, heard from a world position: fully positional, fading out by 35 units.
  static void PlaySound(Sound sound, float volume, Vector3 position);
  /// An effect that has its own audio source on a game object (a gun's shot, a pick-up): it
  /// plays only while sound effects are on, like every other effect. Every effect played
  /// outside PlaySound goes through here.
  static void PlayEffect(AudioSource* source);
  /// The clip the sound table gives the effect, or null with the log line
  /// "Sound <name> not found!".
  static AudioClipPtr GetAudioClip(Sound sound);

  /// Volume over distance / 35 of positional effects: full across the screen, gone by 35 units.
  static const std::vector<Vector2>& PositionalRolloff();

  static constexpr float POSITIONAL_MAX_DISTANCE = 35;
};
