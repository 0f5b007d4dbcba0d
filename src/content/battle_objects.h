#pragma once
// The small objects every battle makes in numbers: the shell, the flying damage number and a
// tank's health bar.

/// Template names.
namespace BattleObjects {
inline constexpr const char* SHELL = "battle/shell";
inline constexpr const char* DAMAGE_NUMBER = "battle/damage_number";
inline constexpr const char* HEALTH_BAR = "battle/health_bar";
/// Shell length along its flight, world units.
inline constexpr float SHELL_LENGTH = 0.45f;
/// Health bar frame size, world units.
inline constexpr float BAR_WIDTH = 1.6f;
inline constexpr float BAR_HEIGHT = 0.2f;
/// Damage number em height, world units.
inline constexpr float DAMAGE_NUMBER_SIZE = 0.55f;
}  // namespace BattleObjects

/// Registers "battle/shell", "battle/damage_number" and "battle/health_bar", and hands the
/// damage number to GameAssets when it is alive. Safe to call more than once.
void RegisterBattleObjects();
