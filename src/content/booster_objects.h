#pragma once
// The objects the boosters and the spawners make: the spawn point, the shield bubble, the supply
// airplane, its bombs and its repair kit crate.

/// Template names.
namespace BoosterObjects {
inline constexpr const char* SPAWN_POINT = "battle/spawn_point";
inline constexpr const char* SHIELD = "battle/shield";
inline constexpr const char* AIRPLANE = "battle/airplane";
inline constexpr const char* BOMB = "battle/bomb";
inline constexpr const char* REPAIR_KIT = "battle/repair_kit";
/// Radius of the shield's collider on a tank of scale 1, world units.
inline constexpr float SHIELD_RADIUS = 1.7f;
/// Size of the airplane on the overlay, canvas units.
inline constexpr float AIRPLANE_WIDTH = 330;
inline constexpr float AIRPLANE_HEIGHT = 128;
/// Bomb picture height and crate size, world units.
inline constexpr float BOMB_HEIGHT = 0.6f;
inline constexpr float CRATE_SIZE = 0.8f;
}  // namespace BoosterObjects

class GameAssets;

/// Registers the five templates (and the battle layers they use) and fills the holder's
/// enemySpawnPoint, shield and airplane when a GameAssets lives. Safe to call more than once.
void RegisterBoosterObjects();

/// Hands the registered templates to assets, or to GameAssets::Instance when null (nothing when
/// there is none yet); the battle scene calls it once its holder exists.
void FillBoosterAssets(GameAssets* assets = nullptr);
