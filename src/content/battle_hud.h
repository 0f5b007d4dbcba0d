#pragma once
// The battle overlay: one screen-space canvas carrying UIManager, the two control layouts, the
// reload indicator, the counters, the pause button, the booster row, the boss label, the pause,
// end and repair panels, the cross-fade and the level title.

class GameObject;
class GlobalManager;

/// Builds the battle overlay into the scene under construction and returns its root (the object
/// carrying UIManager). Also registers the booster cell template "battle/booster_cell" once.
/// global holds the battle's choices (GlobalManager::Instance when null: a holder made inside
/// the scene's construction is not Instance yet).
GameObject* BuildBattleHud(GlobalManager* global = nullptr);
