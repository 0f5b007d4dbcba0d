#pragma once
// Physics layers, their collision matrix and the drawing (sorting) layers of a battle.

#include <string>

namespace BattleLayers {
/// Physics layer names, as registered by RegisterBattleLayers().
inline constexpr const char* GROUND = "Ground";
inline constexpr const char* PLAYER = "Player";
inline constexpr const char* ENEMY = "Enemy";
/// An enemy hull: it meets other enemies' hulls, so two enemies never stand inside each other,
/// and never the wheels (its own overlap it).
inline constexpr const char* ENEMY_HULL = "Enemy Hull";
inline constexpr const char* BULLET = "Bullet";
inline constexpr const char* DESTROY_TANKS = "Destroy Tanks";
}  // namespace BattleLayers

/// Registers the battle's physics layers ("Ground", "Player", "Enemy", "Enemy Hull", "Bullet",
/// "Destroy Tanks"), sets the collision matrix ("Destroy Tanks" meets only "Ground"; "Bullet"
/// meets only "Ground", "Player", "Enemy" and "Enemy Hull"; "Enemy Hull" does not meet "Enemy")
/// and the sorting layers in drawing order:
/// "Background", "Parallax Far", "Parallax Mid", "Parallax Near", "Back Platform", "Tanks",
/// "Front Platform", "Effects", "Foreground". Safe to call any number of times.
void RegisterBattleLayers();
