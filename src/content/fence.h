#pragma once
// The fence that closes each end of a battle's ground: a sturdy wooden barrier (posts behind,
// planks in front) with a tall box collider that no tank drives through or climbs over.

/// Registers the template "battle/fence". Its root stands on the ground line at the origin.
void RegisterFenceTemplate();

namespace Fence {
inline constexpr const char* TEMPLATE = "battle/fence";
/// World units of the barrier picture.
inline constexpr float WIDTH = 1.5f;
inline constexpr float HEIGHT = 2;
/// The collider reaches well above the picture so a climbing tank cannot get over it.
inline constexpr float COLLIDER_WIDTH = 0.6f;
inline constexpr float COLLIDER_HEIGHT = 8;
}  // namespace Fence
