#pragma once
// The rating screen the header's trophy button opens: it lends its rows, loading strip and
// offline line to the account's PlayFabManager and asks it to show the board.

#include <string>
#include <vector>

#include "menus/menu_window.h"
#include "platform/core/object.h"
#include "platform/render/renderer2d.h"

class GameObject;
class Text;

class LeaderboardUI : public MenuWindow {
 public:
  Ref<GameObject> leaderboardPanel;
  Ref<GameObject> loadingLeaderboard;
  Ref<GameObject> offlineNotice;
  /// The player's own name under the board.
  Ref<Text> txtOwnName;
  SpritePtr defaultAvatar;

  void Open(const std::string& page) override;
};
