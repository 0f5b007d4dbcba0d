// The road from the main menu through the hangar and the preload scene into a battle, on the
// game's own scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "menu_test_support.h"
#include "menus/hangar_manager.h"
#include "menus/menu_manager.h"
#include "menus/scene_preload.h"
#include "menus/story_mode_scroll.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "sound/audio_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

using Mode = GlobalManager::GameMode;
using Location = GlobalManager::Location;

// A missing object is recorded with EXPECT, since ASSERT can't be used in a function that returns
// a value; the caller then gets null and the test carries on.
RectTransform* Element(const char* name) {
  GameObject* go = GameObject::Find(name);
  EXPECT_NE(go, nullptr) << name;
  return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

// Presses the button component directly, with no touch involved, so an overlay on top can't stop
// it. The ASSERT ends this helper alone, and the calling test continues.
void Press(const char* name) {
  GameObject* go = GameObject::Find(name);
  ASSERT_NE(go, nullptr) << name;
  go->GetComponent<Button>()->Press();
}

// Dereferences the instance unchecked, so call it after a scene that brings the manager has been
// loaded.
GlobalManager& Global() {
  return *GlobalManager::Instance;
}

TEST(MainMenu, TwoQuickChoicesLoadTheHangarOnceAndTheFirstOneStands) {
  TestGame game;
  SceneLoadCounter loads;
  game.Load("MainMenu");
  game.RunSeconds(0.7);  // the menu is usable
  MenuManager* menu = MenuManager::Instance.get();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(GlobalManager::Instance);
  // Starts from the other mode, so that Story below has to come from the button and not from an
  // initial value.
  Global().selectGameMode = Mode::Arcade;

  Press("Story");
  Press("field");
  Press("Level 1");
  // Holding a share keeps this operation alive, so a second load would have to show up as a
  // different pointer.
  std::shared_ptr<AsyncOperation> first = menu->asyncOperation;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->sceneName, "Hangar");
  EXPECT_EQ(Global().selectGameMode, Mode::Story);
  EXPECT_EQ(Global().selectLocation, Location::Field);
  EXPECT_EQ(Global().selectLevel, 1);
  game.RunFrames(2);
  // These presses bypass the overlay, so the menu itself has to ignore them once a load is under
  // way. The direct LoadNextScene call below checks the same for a repeated load.
  Press("Level 2");
  Press("Back");
  Press("Back");
  Press("Arcade");
  menu->LoadNextScene();
  EXPECT_EQ(menu->asyncOperation, first);
  EXPECT_EQ(Global().selectGameMode, Mode::Story);
  EXPECT_EQ(Global().selectLevel, 1);

  RunUntilScene(game, "Hangar", 1);
  // A second load that was merely queued gets time to start and be counted.
  game.RunSeconds(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Hangar");
  EXPECT_EQ(loads["Hangar"], 1);
}

TEST(MainMenu, TouchesReachTheMenuOnlyBetweenItsFadeAndTheLeavingOne) {
  TestGame game;
  game.Load("MainMenu");
  const double start = Time::realtimeExact;
  // Takes a moment counted from the scene load and runs just the remainder: at 0.1 s, runTo(0.4)
  // runs 0.3 s more.
  auto runTo = [&](double t) { game.RunSeconds(start + t - Time::realtimeExact); };
  MenuManager* menu = MenuManager::Instance.get();
  ASSERT_NE(menu, nullptr);
  Animator* overlay = menu->crossFade.get();
  ASSERT_NE(overlay, nullptr);

  StoryModeScroll* map = FindInScene<StoryModeScroll>();
  ASSERT_NE(map, nullptr);

  game.RunFrames(2);
  Tap(game, Element("Story"));  // under the entering fade
  EXPECT_EQ(map->selectedPos, 0);
  // The levels page of Field, shown at once.
  map->SelectStoryMode();
  map->LocationButtons(0);
  map->selectedPosValue = 1;
  game.RunFrames(1);
  Tap(game, Element("Level 1"));  // still under the entering fade
  EXPECT_FALSE(menu->asyncOperation);

  // The same tap as before on the same page; what has changed is that the entering fade is over.
  runTo(0.4);
  Tap(game, Element("Level 1"));
  ASSERT_TRUE(menu->asyncOperation);
  std::shared_ptr<AsyncOperation> load = menu->asyncOperation;
  const double left = Time::realtimeExact;
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  EXPECT_TRUE(overlay->GetComponent<Image>()->raycastTarget);
  // The rest of the entering fade must not uncover the leaving one.
  runTo(0.75);
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  EXPECT_TRUE(overlay->GetComponent<Image>()->raycastTarget);
  EXPECT_TRUE(overlay->IsInState("Closing"));
  // About 0.35 s after the accepted tap, so the 0.5 s leaving fade is still running and the loaded
  // scene is still held back.
  Tap(game, Element("Level 2"));  // caught by the overlay
  EXPECT_EQ(Global().selectLevel, 1);
  EXPECT_FALSE(load->allowSceneActivation);

  double gone = Time::realtimeExact - left + RunUntilScene(game, "Hangar", 1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Hangar");
  EXPECT_NEAR(gone, 0.5, 0.05);
}

TEST(MainMenu, StartsTheMenuMusic) {
  TestGame game;
  game.Load("MainMenu");
  game.RunFrames(2);
  ASSERT_TRUE(AudioManager::Instance);
  ASSERT_TRUE(AudioManager::Instance->musicAudioSource);
  EXPECT_TRUE(AudioManager::Instance->musicAudioSource->isPlaying());
}

TEST(Hangar, PlayGoesThroughThePreloadSceneIntoTheChosenBattle) {
  struct Case {
    Mode mode;
    Location location;
    int level;
    // Must not be empty, as the first name labels the trace. Arcade lists three because the battle
    // doesn't follow the chosen location: Jungle is set, yet none of the names has it.
    std::vector<std::string> battles;  // any of these
  };
  const Case cases[] = {
      {Mode::Story, Location::Desert, 3, {"Story Desert 3"}},
      {Mode::Story, Location::Mountain, 10, {"Story Mountain 10"}},
      {Mode::Arcade, Location::Jungle, 1, {"Arcade Field", "Arcade Desert", "Arcade Forest"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.battles[0]);
    TestGame game;
    game.Load("MainMenu");  // brings the holders and starts the music
    game.RunSeconds(0.7);
    Global().selectGameMode = c.mode;
    Global().selectLocation = c.location;
    Global().selectLevel = c.level;
    game.Load("Hangar");
    game.RunSeconds(0.7);
    HangarManager* hangar = HangarManager::Instance.get();
    ASSERT_NE(hangar, nullptr);

    Tap(game, Element("Play"));
    ASSERT_TRUE(hangar->asyncOperation);
    EXPECT_EQ(hangar->asyncOperation->sceneName, "SceneLoader");
    // A copy taken right after the press, so the later waits look for the battle picked here.
    const std::string battle = Global().levelToLoad;
    EXPECT_NE(std::find(c.battles.begin(), c.battles.end(), battle), c.battles.end()) << battle;
    // Compares two booleans. An arcade battle must match the name built from selectLocation, so
    // picking "Arcade Desert" has to update the location too; for "Story Desert 3" both sides are
    // false.
    EXPECT_EQ(battle.rfind("Arcade", 0) == 0,
              battle == GlobalManager::BattleSceneName(Mode::Arcade, Global().selectLocation, 1));

    RunUntilScene(game, "SceneLoader", 1);
    ASSERT_EQ(SceneManager::activeSceneName(), "SceneLoader");
    double preload = RunUntilScene(game, battle, 3);
    EXPECT_EQ(SceneManager::activeSceneName(), battle);
    // The lower bound has no slack, as leaving early would cut the delay or the fade short; the
    // upper one allows 0.1 s.
    EXPECT_GE(preload, ScenePreload::START_DELAY + 0.5);
    EXPECT_LE(preload, ScenePreload::START_DELAY + 0.5 + 0.1);
    // The preload scene faded the menu music out; the battle runs without it.
    EXPECT_FALSE(AudioManager::Instance->musicAudioSource->isPlaying());
  }
}

TEST(Hangar, BackLeadsToTheMainMenuAndAnUnownedTankStaysHome) {
  TestGame game;
  game.Load("Hangar");
  game.RunSeconds(0.7);
  HangarManager* hangar = HangarManager::Instance.get();
  ASSERT_NE(hangar, nullptr);
  // A local copy, so the edits stay out of the shared records. The hangar gets a pointer to it, so
  // the later change of selectedTank reaches it as well.
  Game_Database records = RecordAssets::Game();
  records.selectedTank = 1;
  ASSERT_FALSE(records.tankItems[1].isPurchased);
  hangar->Game_DB = &records;
  LogCapture log;
  // Cleared first, so a name found after the refused Play could only have been written by it.
  Global().levelToLoad.clear();
  Press("Play");
  EXPECT_FALSE(hangar->asyncOperation);
  EXPECT_TRUE(log.Contains("CHOOSE ANOTHER TANK"));
  EXPECT_EQ(Global().levelToLoad, "");

  Press("Back");
  ASSERT_TRUE(hangar->asyncOperation);
  Press("Back");
  // Tank 0 takes away the reason for the earlier refusal, so this Play has to be ignored because
  // the way back has already begun.
  records.selectedTank = 0;
  Press("Play");
  EXPECT_EQ(hangar->asyncOperation->sceneName, "MainMenu");
  RunUntilScene(game, "MainMenu", 1);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
}

TEST(PreloadScene, WithoutABattleToLoadGoesBackToTheMainMenu) {
  // "Story Field 11" has the form of a battle name and must still be turned down, so checking the
  // form alone would not pass.
  for (const char* level : {"", "Story Field 11", "Nowhere"}) {
    SCOPED_TRACE(level);
    TestGame game;
    game.Load("MainMenu");
    Global().levelToLoad = level;
    // Capturing starts before the load, so a message logged while the scene starts is caught too.
    LogCapture log;
    game.Load("SceneLoader");
    double stay = RunUntilScene(game, "MainMenu", 3);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    // The way back takes as long as the way into a battle: the start delay, then 0.5 s.
    EXPECT_NEAR(stay, ScenePreload::START_DELAY + 0.5, 0.1);
    EXPECT_TRUE(log.Contains(std::string("ScenePreload: no battle scene \"") + level + "\""));
  }
}

}  // namespace
