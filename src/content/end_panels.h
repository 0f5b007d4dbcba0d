#pragma once
// The two panels that close a battle, built into the battle overlay: the end panel (UIEndGame:
// a title ribbon, the stars, the coins and enemies of the battle, the double-coins offer and the
// way on) and the repair offer (UIRepairTank: a countdown dial, the diamond and video repairs
// and the decline). Both start hidden; UIManager opens them.

class Transform;
class UIManager;
class GameObject;
struct Template;

/// Builds the end panel under root; its buttons call ui's GoToMainMenu, Continue and Restart.
/// coinTemplate is the flying coin of the double-coins offer; arcade chooses the arcade title
/// and the caption of the way on.
GameObject* BuildEndGamePanel(Transform* root, UIManager* ui, const Template* coinTemplate,
                              bool arcade);
/// Builds the repair offer under root; it closes into endGamePanel.
GameObject* BuildRepairPanel(Transform* root, GameObject* endGamePanel);
