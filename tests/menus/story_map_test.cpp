// The story map on the real main menu: the pages, the open and closed locations and levels, the
// level cells' marks and stars, and the arcade mode's lock, purchase and shortfall.
#include "menus/story_mode_scroll.h"

#include <gtest/gtest.h>

#include <string>

#include "menu_test_support.h"
#include "menus/dont_enought_coins.h"
#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "menus/menu_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

using Mode = GlobalManager::GameMode;
using Location = GlobalManager::Location;

/// The named object of the scene, shown or hidden.
GameObject* Object(const std::string& name) {
  // Roots are searched in order and the first match is kept, so a name used twice resolves to the
  // earlier root. A missing name records a failure and returns null.
  GameObject* go = nullptr;
  for (auto& root : Engine::Get().roots())
    if (!go) go = FindIn(root.get(), name);
  EXPECT_NE(go, nullptr) << name;
  return go;
}

Button* ButtonOf(const std::string& name) {
  GameObject* go = Object(name);
  return go ? go->GetComponent<Button>() : nullptr;
}

// Null counts as not shown. A false result therefore does not prove by itself that the object
// exists; Object reports a missing name on its own.
bool Shown(GameObject* go) {
  return go && go->activeInHierarchy();
}

// Goes by the order of the children, so the tests depend on how a level cell is laid out: passed
// mark, open mark, lock, stars, number. The parent must not be null and the index must be in
// range.
GameObject* Child(GameObject* go, int index) {
  return go->transform()->GetChild(index)->gameObject();
}

class StoryMap : public ::testing::Test {
 protected:
  TestGame game;
  // Null until Open runs. The scene is not loaded in SetUp, so each test can first write the
  // record that the menu is built from.
  StoryModeScroll* map = nullptr;
  MenuManager* menu = nullptr;

  void SetUp() override { RecordAssets::ResetToAuthored(); }
  void TearDown() override { RecordAssets::ResetToAuthored(); }

  Levels_Database& Levels() { return RecordAssets::Levels(); }
  Game_Database& Game() { return RecordAssets::Game(); }

  /// Builds the main menu and waits until it takes touches.
  void Open() {
    game.Load("MainMenu");
    game.RunSeconds(0.7);
    // Looked up again on each call, because a test may open the menu several times and the objects
    // of the earlier scene are gone.
    map = FindInScene<StoryModeScroll>();
    menu = MenuManager::Instance.get();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(menu, nullptr);
  }
  /// Lets the pages scroll to the chosen one.
  void Settle() { game.RunSeconds(1); }
  // Taps the object's rectangle with the pointer whether or not its button accepts presses, so it
  // also serves to try closed locations.
  void TapOn(const std::string& name) {
    GameObject* go = Object(name);
    ASSERT_NE(go, nullptr);
    Tap(game, dynamic_cast<RectTransform*>(go->transform()));
  }
};

TEST_F(StoryMap, StoryLeadsThroughALocationAndALevelToTheHangar) {
  // Locations and levels are indexed from 0 in the record, while cells and selectLevel count from
  // 1: location 1 is the desert and desertLevels[0] is "Level 1".
  Levels().locations[1].opened = true;
  Levels().desertLevels[0].opened = true;
  Open();
  // Starts from the other mode, so that Story below can only come from the tap.
  GlobalManager::Instance->selectGameMode = Mode::Arcade;
  EXPECT_FALSE(Shown(Object("Back")));

  TapOn("Story");
  EXPECT_EQ(GlobalManager::Instance->selectGameMode, Mode::Story);
  EXPECT_EQ(map->selectedPos, 1);
  EXPECT_TRUE(Shown(Object("Back")));
  Settle();
  // Three pages share the range 0 to 1, so they rest at 0, 0.5 and 1; position 1, the locations,
  // is the middle one.
  EXPECT_NEAR(map->selectedPosValue, 0.5f, 0.01f);

  // Back and forth between the locations; the last one chosen stands.
  TapOn("desert");
  Settle();
  EXPECT_EQ(map->selectedPos, 2);
  TapOn("Back");
  Settle();
  EXPECT_EQ(map->selectedPos, 1);
  EXPECT_TRUE(Shown(Object("Back")));
  // No waiting between these taps: the choice is changed while the pages are still moving, and the
  // last one must win.
  TapOn("field");
  TapOn("Back");
  TapOn("desert");
  Settle();
  EXPECT_EQ(GlobalManager::Instance->selectLocation, Location::Desert);
  // Choosing a location only turns the page. The scene load starts with a level.
  EXPECT_FALSE(menu->asyncOperation);

  TapOn("Level 1");
  // The operation and the choices are checked before the hangar arrives, because menu belongs to
  // the scene that the load replaces.
  ASSERT_TRUE(menu->asyncOperation);
  EXPECT_EQ(menu->asyncOperation->sceneName, "Hangar");
  EXPECT_EQ(GlobalManager::Instance->selectGameMode, Mode::Story);
  EXPECT_EQ(GlobalManager::Instance->selectLocation, Location::Desert);
  EXPECT_EQ(GlobalManager::Instance->selectLevel, 1);
  RunUntilScene(game, "Hangar", 1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Hangar");
}

TEST_F(StoryMap, BackFromTheLocationsHidesTheBackButton) {
  Open();
  // Called directly and without waiting for the pages: selectedPos and the Back button change at
  // once, ahead of the scrolling.
  map->SelectStoryMode();
  map->LocationButtons(0);
  map->Back();
  EXPECT_EQ(map->selectedPos, 1);
  EXPECT_TRUE(Shown(Object("Back")));
  map->Back();
  EXPECT_EQ(map->selectedPos, 0);
  EXPECT_FALSE(Shown(Object("Back")));
}

TEST_F(StoryMap, AClosedLocationCannotBeEntered) {
  // The test relies on the authored record keeping the forest closed; if that changes, it stops
  // here and not at a confusing later check.
  ASSERT_FALSE(Levels().locations[2].opened);
  Open();
  map->SelectStoryMode();
  Settle();
  Button* forest = ButtonOf("forest");
  ASSERT_NE(forest, nullptr);
  EXPECT_FALSE(forest->interactable);
  EXPECT_TRUE(Shown(FindIn(Object("forest"), "Lock")));
  EXPECT_FALSE(Shown(FindIn(Object("field"), "Lock")));
  TapOn("forest");
  // The same refusal is tried in three ways: a pointer tap, a press on the button itself and a
  // call to the handler. The handler must check the lock too, since the last way does not pass
  // through the button.
  forest->Press();
  map->LocationButtons(2);  // even called directly
  Settle();
  EXPECT_EQ(map->selectedPos, 1);
  EXPECT_EQ(GlobalManager::Instance->selectLocation, Location::Field);
  EXPECT_FALSE(menu->asyncOperation);
}

TEST_F(StoryMap, LevelCellsShowMarksStarsAndColoursAndOnlyTheLocationsLevels) {
  // Desert has eight levels: 1 passed with 2 stars, 2 passed with 3, 3 open, the rest closed.
  Levels().locations[1].opened = true;
  // Two levels fewer than the page has cells, so cells 9 and 10 have nothing to show.
  Levels().desertLevels.resize(8);
  Levels().desertLevels[0].opened = true;
  // The arguments are the location index, the level counted from 1 and the stars. Level 3 is not
  // opened by hand: its row below expects the win of level 2 to have opened it.
  ASSERT_TRUE(Levels().WinLevel(1, 1, 2));
  ASSERT_TRUE(Levels().WinLevel(1, 2, 3));
  Open();
  map->SelectStoryMode();
  map->LocationButtons(1);
  Settle();

  struct Case {
    int level;
    bool passed, open;
    int stars;
  };
  for (const Case& c : {Case{1, true, false, 2}, Case{2, true, false, 3}, Case{3, false, true, 0},
                        Case{4, false, false, 0}}) {
    SCOPED_TRACE(c.level);
    GameObject* cell = Object("Level " + std::to_string(c.level));
    ASSERT_NE(cell, nullptr);
    // A passed level can be entered but does not carry the open mark, so the two flags exclude
    // each other in the table and either one makes the cell usable.
    bool opened = c.passed || c.open;
    EXPECT_EQ(cell->GetComponent<Button>()->interactable, opened);
    EXPECT_EQ(Shown(Child(cell, 0)), c.passed);
    EXPECT_EQ(Shown(Child(cell, 1)), c.open);
    EXPECT_EQ(Shown(Child(cell, 2)), !opened);
    EXPECT_EQ(Shown(Child(cell, 3)), opened);
    // Stars fill from the first child: with 2 stars, children 0 and 1 show and 2 does not. In a
    // closed cell the whole group is hidden, which fits its 0 stars.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(Shown(Child(Child(cell, 3), j)), j < c.stars) << j;
    Text* number = Child(cell, 4)->GetComponentInChildren<Text>(true);
    EXPECT_EQ(number->text, std::to_string(c.level));
    Color want = opened ? StoryModeScroll::OPEN_LEVEL_COLOR : StoryModeScroll::CLOSED_LEVEL_COLOR;
    EXPECT_EQ(number->color, want);
  }
  // Cells past the eighth level are hidden and start nothing.
  for (const char* extra : {"Level 9", "Level 10"}) {
    SCOPED_TRACE(extra);
    EXPECT_FALSE(Shown(Object(extra)));
  }
  // Pressing the button directly gets round the hidden cell and the lock's look, so the refusal
  // itself is tested: one cell has no level behind it, the other a closed one.
  Object("Level 9")->GetComponent<Button>()->Press();
  Object("Level 4")->GetComponent<Button>()->Press();
  EXPECT_FALSE(menu->asyncOperation);

  // Field has all ten levels again.
  map->Back();
  // The same cells serve each location, so the ones hidden for the desert must come back and
  // "Level 1" must take the colour of the field's own level.
  map->LocationButtons(0);
  EXPECT_TRUE(Shown(Object("Level 10")));
  EXPECT_EQ(Child(Object("Level 1"), 4)->GetComponentInChildren<Text>(true)->color,
            StoryModeScroll::OPEN_LEVEL_COLOR);
  Object("Level 1")->GetComponent<Button>()->Press();
  ASSERT_TRUE(menu->asyncOperation);
  EXPECT_EQ(GlobalManager::Instance->selectLocation, Location::Field);
  EXPECT_EQ(GlobalManager::Instance->selectLevel, 1);
}

// Counts the save events during its own lifetime. It registers under its own address, so it must
// stay where it was built; the destructor removes the listener even when an ASSERT leaves the test
// early.
class SaveCounter {
 public:
  SaveCounter() {
    GameDataManager::OnSaveData.Add(this, [this] { ++saves; });
  }
  ~SaveCounter() { GameDataManager::OnSaveData.Remove(this); }
  int saves = 0;
};

TEST_F(StoryMap, ArcadeBoughtWithEnoughCoinsOpensAndIsSaved) {
  // Level 1 keeps the mode locked when the menu is built; from level 2 it would open without a
  // purchase.
  Game().playerLevel = 1;
  Game().coins = 200;
  Levels().arcadeModeOpened = false;
  Open();
  // Created after Open, so saves made while the menu is built are not counted.
  SaveCounter saved;
  EXPECT_TRUE(Shown(Object("Arcade Lock")));
  EXPECT_TRUE(Shown(Object("Arcade Hint")));
  EXPECT_FALSE(Shown(map->OpenArcadeModePanel.get()));

  TapOn("Arcade");
  EXPECT_TRUE(Shown(map->OpenArcadeModePanel.get()));
  EXPECT_FALSE(FindInScene<DontEnoughtCoins>()->IsOpen());
  EXPECT_FALSE(menu->asyncOperation);
  TapOn("Open");
  EXPECT_TRUE(Levels().arcadeModeOpened);
  // The price is 200, so the exact balance is enough and nothing remains.
  EXPECT_EQ(Game().coins, 0);
  EXPECT_EQ(saved.saves, 1);
  EXPECT_EQ(FindInScene<HeaderUI>()->textCoins->text, "0");
  EXPECT_FALSE(Shown(map->OpenArcadeModePanel.get()));
  EXPECT_FALSE(Shown(Object("Arcade Lock")));
  EXPECT_FALSE(Shown(Object("Arcade Hint")));

  // The same button that brought up the panel now starts the load.
  TapOn("Arcade");
  ASSERT_TRUE(menu->asyncOperation);
  EXPECT_EQ(GlobalManager::Instance->selectGameMode, Mode::Arcade);
}

TEST_F(StoryMap, ArcadeShortOfCoinsOpensTheNotEnoughWindowAndSpendsNothing) {
  Game().playerLevel = 1;
  // One coin under the price of 200.
  Game().coins = 199;
  Levels().arcadeModeOpened = false;
  Open();
  SaveCounter saved;
  DontEnoughtCoins* window = FindInScene<DontEnoughtCoins>();
  ASSERT_NE(window, nullptr);
  TapOn("Arcade");
  // The balance is checked before the panel is offered: the not-enough window takes its place and
  // the two are never up together here.
  EXPECT_FALSE(Shown(map->OpenArcadeModePanel.get()));
  ASSERT_TRUE(window->IsOpen());
  EXPECT_EQ(window->value, "Coins");
  EXPECT_FALSE(Levels().arcadeModeOpened);
  EXPECT_EQ(Game().coins, 199);
  EXPECT_EQ(saved.saves, 0);
  EXPECT_TRUE(Shown(Object("Arcade Lock")));
  TapOn("Not Enough Close");
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(menu->asyncOperation);

  // Coins spent elsewhere after the panel opened with enough: the press checks again.
  Game().coins = 200;
  map->SelectArcadeMode();
  EXPECT_TRUE(Shown(map->OpenArcadeModePanel.get()));
  EXPECT_FALSE(window->IsOpen());
  // Lowers the balance behind the open panel. The purchase must compare again: 150 is under 200,
  // so it closes the panel, spends nothing and reports the shortfall.
  Game().coins = 150;
  map->OpenArcadeMode();
  EXPECT_FALSE(Levels().arcadeModeOpened);
  EXPECT_EQ(Game().coins, 150);
  EXPECT_FALSE(Shown(map->OpenArcadeModePanel.get()));
  EXPECT_TRUE(window->IsOpen());
}

TEST_F(StoryMap, TheArcadeGateKeepsABoughtModeAndOpensFromLevelTwo) {
  struct Case {
    int playerLevel;
    bool bought;
    bool opened;
  };
  // The three rows are locked at level 1, bought at level 1, and opened by level 2 without being
  // bought.
  for (const Case& c : {Case{1, false, false}, Case{1, true, true}, Case{2, false, true}}) {
    SCOPED_TRACE(std::to_string(c.playerLevel) + (c.bought ? " bought" : ""));
    // Building the menu can set the flag in the shared record, so each row starts from authored
    // values again.
    RecordAssets::ResetToAuthored();
    Game().playerLevel = c.playerLevel;
    Levels().arcadeModeOpened = c.bought;
    Open();
    // Read after Open, because for level 2 it is the building of the menu that turns the flag on.
    EXPECT_EQ(Levels().arcadeModeOpened, c.opened);
    EXPECT_EQ(Shown(Object("Arcade Lock")), !c.opened);
    EXPECT_EQ(Shown(Object("Arcade Hint")), !c.opened);
    map->SelectArcadeMode();
    EXPECT_EQ(static_cast<bool>(menu->asyncOperation), c.opened);
    // The locked row also needs the authored coins to cover the price; otherwise the not-enough
    // window would open instead of this panel.
    EXPECT_EQ(Shown(map->OpenArcadeModePanel.get()), !c.opened);
  }
}

}  // namespace
