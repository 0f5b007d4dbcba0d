#pragma once
// The small objects every battle makes in numbers: the shell, the flying damage number and a
// tank's health bar.

/// Template names.
namespace BattleObjects {
inline constexpr const char* kShell = "battle/shell";
inline constexpr const char* kDamageNumber = "battle/damage_number";
inline constexpr const char* kHealthBar = "battle/health_bar";
/// Shell length along its flight, world units.
inline constexpr float kShellLength = 0.45f;
/// Health bar frame size, world units.
inline constexpr float kBarWidth = 1.6f;
inline constexpr float kBarHeight = 0.2f;
/// Damage number em height, world units.
inline constexpr float kDamageNumberSize = 0.55f;
}  // namespace BattleObjects

/// Registers "battle/shell", "battle/damage_number" and "battle/health_bar", and hands the
/// damage number to GameAssets when it is alive. Safe to call more than once.
void RegisterBattleObjects();
