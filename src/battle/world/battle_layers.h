#pragma once
// Physics layers, their collision matrix and the drawing (sorting) layers of a battle.

#include <string>

namespace BattleLayers {
/// Physics layer names, as registered by RegisterBattleLayers().
inline constexpr const char* GROUND = "Ground";
inline constexpr const char* PLAYER = "Player";
inline constexpr const char* ENEMY = "Enemy";
inline constexpr const char* BULLET = "Bullet";
inline constexpr const char* DESTROY_TANKS = "Destroy Tanks";
}  // namespace BattleLayers

/// Registers the battle's physics layers ("Ground", "Player", "Enemy", "Bullet",
/// "Destroy Tanks"), sets the collision matrix ("Destroy Tanks" meets only "Ground"; "Bullet"
/// meets only "Ground", "Player" and "Enemy") and the sorting layers in drawing order:
/// "Background", "Parallax Far", "Parallax Mid", "Parallax Near", "Back Platform", "Tanks",
/// "Front Platform", "Effects", "Foreground". Safe to call any number of times.
void RegisterBattleLayers();
