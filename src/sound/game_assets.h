#pragma once
// GameAssets: the one long-lived holder of shared assets: the sound table the SoundManager
// plays from, the battle's sound loops, and the effect and object templates the battle makes.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "sound/sound_manager.h"

class GameObject;
struct Template;

/// One entry of the sound table.
struct SoundAudioClip {
  SoundManager::Sound sound = SoundManager::Sound::buttonClick;
  AudioClipPtr audioClip;
};

class GameAssets : public Component {
 public:
  static inline Ref<GameAssets> Instance;

  /// The sound table: a clip for each effect (the first entry of a sound wins).
  std::vector<SoundAudioClip> soundAudioClipArray;

  // Sounds the battle plays from its own sources rather than through the SoundManager.
  AudioClipPtr engineIdleClip;
  AudioClipPtr engineMoveClip;
  /// Cannon shots from the lightest gun to the heaviest.
  std::vector<AudioClipPtr> gunShotClips;
  AudioClipPtr menuMusicClip;

  // Effect templates, filled when the battle's effects are registered (null in a scene built
  // without them).
  const Template* dustEffect = nullptr;
  const Template* smokeEffect = nullptr;
  const Template* muzzleFlashEffect = nullptr;
  const Template* radialExplosionEffect = nullptr;
  const Template* groundHitEffect = nullptr;
  const Template* shieldHitExplosion = nullptr;
  const Template* tankExplosion = nullptr;

  // The terrain's shape profiles (firstFieldPlatform, secondFieldPlatform, ...) are kept by
  // TerrainProfiles in the content layer, next to the levels that pick them.

  // Object templates the battle makes, filled when its objects are registered (null in a scene
  // built without them).
  const Template* damageNumbers = nullptr;
  const Template* shield = nullptr;
  const Template* airplane = nullptr;
  const Template* enemySpawnPoint = nullptr;

  /// Fills the sound table, the loops, the shots and the music from the game's sound library.
  /// A clip that cannot be built is left out (and logged).
  void LoadSounds();

  /// Builds the "GameAssets" object with its sounds loaded.
  static GameObject* Create();

  /// Library names of the clips outside the table.
  static constexpr const char* ENGINE_IDLE = "engineIdle";
  static constexpr const char* ENGINE_MOVE = "engineMove";
  static constexpr const char* GUN_SHOTS[3] = {"gunShotLight", "gunShotMedium", "gunShotHeavy"};
  static constexpr const char* MENU_MUSIC = "menuMusic";

  void Awake() override;
};
