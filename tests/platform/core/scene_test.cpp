#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "support/test_game.h"

TEST(Scenes, HeldActivationPatternsAndUnknownNames) {
  TestGame game;
  std::vector<std::string> built;
  SceneManager::RegisterScene("Menu", [&](const std::string& n) { built.push_back(n); });
  SceneManager::RegisterScenePattern("Story (Field|Desert) [0-9]+",
                                     [&](const std::string& n) { built.push_back("battle " + n); });
  game.Load("Menu");
  ASSERT_EQ(built, (std::vector<std::string>{"Menu"}));

  auto op = SceneManager::LoadSceneAsync("Story Desert 3");
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress, 0);
  game.RunFrames(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
  op->allowSceneActivation = true;
  game.RunFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1);
  EXPECT_EQ(built.back(), "battle Story Desert 3");

  LogCapture log;
  auto bad = SceneManager::LoadSceneAsync("Story Moon 1");
  EXPECT_TRUE(bad->failed);
  game.RunFrames(3);
  EXPECT_EQ(SceneManager::activeSceneName(), "Story Desert 3");
  EXPECT_TRUE(log.Contains("Story Moon 1"));
}
