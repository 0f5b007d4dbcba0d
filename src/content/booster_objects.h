#pragma once
// The objects the boosters and the spawners make: the spawn point, the shield bubble, the supply
// airplane, its bombs and its repair kit crate.

/// Template names.
namespace BoosterObjects {
inline constexpr const char* kSpawnPoint = "battle/spawn_point";
inline constexpr const char* kShield = "battle/shield";
inline constexpr const char* kAirplane = "battle/airplane";
inline constexpr const char* kBomb = "battle/bomb";
inline constexpr const char* kRepairKit = "battle/repair_kit";
/// Radius of the shield's collider on a tank of scale 1, world units.
inline constexpr float kShieldRadius = 1.7f;
/// Size of the airplane on the overlay, canvas units.
inline constexpr float kAirplaneWidth = 330;
inline constexpr float kAirplaneHeight = 128;
/// Bomb picture height and crate size, world units.
inline constexpr float kBombHeight = 0.6f;
inline constexpr float kCrateSize = 0.8f;
}  // namespace BoosterObjects

class GameAssets;

/// Registers the five templates (and the battle layers they use) and fills the holder's
/// enemySpawnPoint, shield and airplane when a GameAssets lives. Safe to call more than once.
void RegisterBoosterObjects();

/// Hands the registered templates to assets, or to GameAssets::Instance when null (nothing when
/// there is none yet); the battle scene calls it once its holder exists.
void FillBoosterAssets(GameAssets* assets = nullptr);
