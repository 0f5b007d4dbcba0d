#include "menus/leaderboard_ui.h"

#include "platform/core/game_object.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "services/playfab_manager.h"

void LeaderboardUI::Open(const std::string& page) {
  MenuWindow::Open(page);
  if (Text* t = txtOwnName.get()) t->text = PlayerPrefs::GetString("PlayerName", "Player");
  PlayFabManager* manager = PlayFabManager::Instance.get();
  if (!manager) {
    if (GameObject* o = loadingLeaderboard.get()) o->SetActive(false);
    if (GameObject* o = offlineNotice.get()) o->SetActive(true);
    return;
  }
  manager->leaderboardPanel = leaderboardPanel;
  manager->loadingLeaderboard = loadingLeaderboard;
  manager->offlineNotice = offlineNotice;
  manager->defaultAvatar = defaultAvatar;
  manager->CollectRows();
  manager->ShowLeaderboard();
}
