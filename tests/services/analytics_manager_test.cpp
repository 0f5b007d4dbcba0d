#include "services/analytics_manager.h"

#include <gtest/gtest.h>

#include "platform/analytics/analytics_sdk.h"
#include "platform/core/game_object.h"
#include "state/global_manager.h"
#include "support/test_game.h"

TEST(AnalyticsManager, ReportsNameTheSelectedLevelAndSecondCopyGoes) {
  TestGame game;
  AnalyticsSdk::Reset();
  auto* global = GameObject::Create("Global")->AddComponent<GlobalManager>();
  global->selectLocation = GlobalManager::Location::Jungle;
  global->selectLevel = 4;
  Ref<AnalyticsManager> first = GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
  Ref<AnalyticsManager> second = GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
  game.RunFrames(1);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(AnalyticsManager::instance.get(), first.get());
  EXPECT_TRUE(AnalyticsSdk::initialized());

  LogCapture log;
  first->SendToAppmetricaLevelStart();
  first->SendToAppmetricaLevelFinish();
  int lines = 0;
  for (auto& l : log.lines()) lines += l.find("Jungle 4") != std::string::npos;
  EXPECT_EQ(lines, 2);
}
