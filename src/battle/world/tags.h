#pragma once
// The tags a battle gives its objects and looks for. The engine's own two are
// GameObject::UNTAGGED (an object given none) and Camera::MAIN_CAMERA_TAG.

namespace Tags {
/// The root of the player's tank; shells compare their owner's tag with it.
inline constexpr const char* PLAYER_MAIN = "Player Main";
/// The parts of the player's tank that shells meet (its wheels).
inline constexpr const char* PLAYER = "Player";
/// The root of an enemy tank; shells compare their owner's tag with it.
inline constexpr const char* ENEMY_MAIN = "Enemy Main";
/// The parts of an enemy tank that shells meet.
inline constexpr const char* ENEMY = "Enemy";
/// The ground: shells, bombs and falling kits stop on it.
inline constexpr const char* PLATFORM = "Platform";
/// The shield booster's collider: enemy shells burst on it.
inline constexpr const char* SHIELD = "Shield";
}  // namespace Tags
