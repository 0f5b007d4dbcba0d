#pragma once
// SaveNoticeBanner: tells the player what happened to their save files: a save that could not
// be read and was restored from its last good copy, one that could not be read at all (a new
// game started; where the file was kept), or progress that is not being saved (the folder).
// The notices come from GameDataManager, one at a time, on a strip above every screen; each
// stays SHOW_SECONDS of real time or until it is tapped.

#include "platform/core/component.h"
#include "platform/core/object.h"

class GameObject;
class LocalizedLabel;

class SaveNoticeBanner : public Component {
 public:
  static constexpr float SHOW_SECONDS = 9;
  static constexpr const char* TABLE = "notices";

  /// The strip, shown while a notice is up.
  Ref<GameObject> panel;
  Ref<LocalizedLabel> text;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  /// Hides the notice shown and shows the next one waiting, if any.
  void Dismiss();
  /// Shows the oldest notice waiting unless one is up.
  void ShowNext();

 private:
  float shownFor_ = 0;
  bool showing_ = false;
};
