/*
 * Checks that a single GlobalManager stays in charge, that its window flags hold back the daily
 * rewards, and how battle scene names are built. A second manager is destroyed as it is added,
 * while the first lives through an unload of the scene. The rewards event is static, so its
 * listener is added and removed within one test.
 */
#include "state/global_manager.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/daily_rewards_events.h"
#include "state/record_assets.h"
#include "support/test_game.h"

namespace {
struct RewardWindow : Object {
  int opened = 0;
  void Open() { ++opened; }
};
}  // namespace

TEST(GlobalManager, OneHolderSurvivesSceneChanges) {
  TestGame game;
  auto* first = GameObject::Create("Global")->AddComponent<GlobalManager>();
  ASSERT_EQ(GlobalManager::Instance.get(), first);
  EXPECT_EQ(first->Game_DB, &RecordAssets::Game());

  Ref<GameObject> second = GameObject::Create("Global again");
  second->AddComponent<GlobalManager>();
  EXPECT_FALSE(second) << "the newcomer's object is destroyed at once";
  EXPECT_EQ(GlobalManager::Instance.get(), first);

  Engine::Get().UnloadSceneObjects();
  // A frame passes before the next look, so a destruction put off until then would show as well.
  game.RunFrames(1);
  EXPECT_EQ(GlobalManager::Instance.get(), first);

  DestroyImmediate(first->gameObject());
  // Instance must read as empty once its holder is gone, not point at a destroyed component.
  EXPECT_FALSE(GlobalManager::Instance);
}

TEST(GlobalManager, DailyRewardsOpenOnlyOverAFreeScreen) {
  TestGame game;
  auto* gm = GameObject::Create("Global")->AddComponent<GlobalManager>();
  RewardWindow window;
  DailyRewardsEvents::OnTimeFromServerLoaded.Add(&window, &RewardWindow::Open);

  // Pointers to members let one loop raise each flag on its own, which proves that any one of the
  // six is enough to block the window. The time is marked as loaded first, so the flag is the only
  // obstacle.
  bool GlobalManager::*flags[] = {
      &GlobalManager::isShopWindowOpened,        &GlobalManager::isLootBoxWindowOpened,
      &GlobalManager::isBoosterWindowOpened,     &GlobalManager::isSettingsWindowOpenend,
      &GlobalManager::isDontEnoughtWindowOpened, &GlobalManager::isLevelUpWindowOpened};
  gm->dateTimeLoaded = true;
  for (auto flag : flags) {
    gm->*flag = true;
    gm->CheckForOpenedWindows();
    gm->*flag = false;
  }
  EXPECT_EQ(window.opened, 0);

  gm->dateTimeLoaded = false;
  gm->CheckForOpenedWindows();
  EXPECT_EQ(window.opened, 0);

  gm->dateTimeLoaded = true;
  gm->CheckForOpenedWindows();
  EXPECT_EQ(window.opened, 1);
  DailyRewardsEvents::OnTimeFromServerLoaded.Remove(&window);
  gm->CheckForOpenedWindows();  // nobody listens: nothing happens
  EXPECT_EQ(window.opened, 1);
}

TEST(GlobalManager, BattleSceneNamesFollowTheSelection) {
  using GM = GlobalManager;
  EXPECT_EQ(GM::BattleSceneName(GM::GameMode::Story, GM::Location::Desert, 3), "Story Desert 3");
  EXPECT_EQ(GM::BattleSceneName(GM::GameMode::Story, GM::Location::Mountain, 10),
            "Story Mountain 10");
  // Arcade names carry no level: the 4 passed here is dropped.
  EXPECT_EQ(GM::BattleSceneName(GM::GameMode::Arcade, GM::Location::Forest, 4), "Arcade Forest");
}
