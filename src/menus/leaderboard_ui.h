#pragma once
// The rating screen the header's trophy button opens: it lends its rows, loading strip and
// offline line to the account's PlayFabManager and asks it to show the board. Under the board
// the player's own name stands in a field they may edit; its Save button (or Enter) renames the
// player on the board, with a spinner while the rename is on its way, and the board is read
// again so the player's row shows the new name. A name the board would refuse (empty, only
// spaces) or a rename that fails shakes the field, flashes it red and puts the old name back.
// While logged out, Save cannot be pressed.

#include <string>
#include <vector>

#include "menus/menu_window.h"
#include "platform/core/object.h"
#include "platform/render/renderer2d.h"

class Button;
class GameObject;
class Image;
class InputField;
class Text;

class LeaderboardUI : public MenuWindow {
 public:
  /// Seconds of the shake and red flash of a refused name.
  static constexpr float SHAKE_SECONDS = 0.45f;
  /// Canvas units of the shake's swing.
  static constexpr float SHAKE_SWING = 14;
  /// Degrees a second the rename spinner turns.
  static constexpr float SPINNER_DEGREES_PER_SECOND = 300;

  Ref<GameObject> leaderboardPanel;
  Ref<GameObject> loadingLeaderboard;
  Ref<GameObject> offlineNotice;
  /// The player's own name under the board (the name field's text).
  Ref<Text> txtOwnName;
  SpritePtr defaultAvatar;
  /// The player's name, editable.
  Ref<InputField> inputName;
  /// Renames the player to the field's text.
  Ref<Button> btnSaveName;
  /// Shown while a rename is on its way (over the Save button).
  Ref<GameObject> loaderName;
  /// Turns while loaderName shows.
  Ref<GameObject> loaderSpinner;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Open(const std::string& page) override;

  /// What Save and Enter do: renames to the field's text, or shakes the field when the board
  /// would refuse the name; the same name as now does nothing.
  void ConfirmName();
  /// The refused-name shake and flash.
  void Shake();
  bool shaking() const { return shakeLeft_ > 0; }

 private:
  void Wire();
  void NameUpdated(bool ok);
  static std::string StoredName();
  float shakeLeft_ = 0;
  float fieldX_ = 0;
  bool fieldXKnown_ = false;
  bool wired_ = false;
};
