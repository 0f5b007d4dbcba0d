#pragma once
// NoticeBanner: tells the player about things that went wrong outside the play itself, on a
// strip above every screen: a save that could not be read and was restored from its last good
// copy, one that could not be read at all (a new game started; where the file was kept),
// progress that is not being saved (the folder), a battle level that could not be built. The
// save notices come from GameDataManager, the rest through Post; they show one at a time, each
// SHOW_SECONDS of real time or until it is tapped.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class GameObject;
class LocalizedLabel;

class NoticeBanner : public Component {
 public:
  static constexpr float SHOW_SECONDS = 9;
  /// The string table of the notices.
  static constexpr const char* TABLE = "notices";

  /// A notice to show: its entry in TABLE and the text put into it.
  struct Notice {
    std::string key;
    std::string detail;
  };
  /// Shows a notice after the ones waiting.
  static void Post(const std::string& key, const std::string& detail);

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
  static inline std::vector<Notice> posted_;
  static inline Ref<NoticeBanner> instance_;
  float shownFor_ = 0;
  bool showing_ = false;
};
