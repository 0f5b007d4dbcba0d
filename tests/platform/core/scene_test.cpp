#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_manager.h"
#include "support/test_game.h"

TEST(Scenes, HeldActivationPatternsAndUnknownNames) {
  TestGame game;
  // Registrations outlive the test: the builders own what they fill, and the names are the
  // test's own, so a later test that loads the game's battles never reaches these builders.
  auto shared = std::make_shared<std::vector<std::string>>();
  std::vector<std::string>& built = *shared;
  SceneManager::RegisterScene("Trial Menu",
                              [shared](const std::string& n) { shared->push_back(n); });
  SceneManager::RegisterScenePattern("Trial (North|South) [0-9]+", [shared](const std::string& n) {
    shared->push_back("battle " + n);
  });
  game.Load("Trial Menu");
  ASSERT_EQ(built, (std::vector<std::string>{"Trial Menu"}));

  auto op = SceneManager::LoadSceneAsync("Trial South 3");
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress, 0);
  game.RunFrames(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::activeSceneName(), "Trial Menu");
  op->allowSceneActivation = true;
  game.RunFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1);
  EXPECT_EQ(built.back(), "battle Trial South 3");

  LogCapture log;
  auto bad = SceneManager::LoadSceneAsync("Trial Moon 1");
  EXPECT_TRUE(bad->failed);
  game.RunFrames(3);
  EXPECT_EQ(SceneManager::activeSceneName(), "Trial South 3");
  EXPECT_TRUE(log.Contains("Trial Moon 1"));
}
