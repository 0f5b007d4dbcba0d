/*
 * Ends story and arcade battles and checks the panel that opens: its texts, buttons and stars,
 * what the result writes to the level record, the battle report and the leaderboard, and how the
 * double-coin offer pays. A test starts a scene with Play, sets the manager's counters, the ads or
 * the player record, then calls Win or Lose and reads the panel through `end`. Those settings come
 * before the end of the battle because the panel takes its state when it opens. Snapshots of the
 * level record are copies, compared afterwards with the live one.
 */
#include "battle/hud/ui_end_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/hud/balance_counter.h"
#include "battle/hud/end_panel_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/post_to_leaderboard.h"
#include "state/catalogues.h"

using namespace end_panel_fixture;

namespace {

// One colour channel of the tint on a button that can't be used: 165 of 255, about 0.647.
constexpr float GREY = 165.0f / 255.0f;

// Adds readers for what the panel shows. They go through `end` on each call and keep no state, so
// one test can play several battles in a row.
class EndPanelTest : public EndPanelBattle {
 protected:
  // Reads activeInHierarchy, so a star under a hidden parent counts as not shown even if its own
  // flag is on.
  bool StarShown(int i) {
    return end->starsObject->transform()->GetChild(i)->gameObject()->activeInHierarchy();
  }
  // A hidden star row gives 0 at once; otherwise the first three children are counted.
  int StarsShown() {
    if (!Active(end->starsObject)) return 0;
    int n = 0;
    for (int i = 0; i < 3; ++i) n += StarShown(i) ? 1 : 0;
    return n;
  }
  // The cast is needed because anchoredPosition belongs to RectTransform. An x of 0 is what the
  // level-up test takes as centred.
  Vector2 MainMenuAt() {
    return dynamic_cast<RectTransform*>(end->buttonGoToMainMenu->transform())->anchoredPosition;
  }
  // Counts direct children of the panel by name, so coins put under another parent or named
  // differently would read as 0.
  int FlyingCoins() {
    int n = 0;
    for (int i = 0; i < end->transform()->childCount(); ++i)
      n += end->transform()->GetChild(i)->gameObject()->name == "Flying Coin" ? 1 : 0;
    return n;
  }
};

}  // namespace

// Both star limits are inclusive: of 250 health, 125 is 50 % and earns three stars, 62.5 is 25 %
// and earns two. Each limit is paired with a value just below it, and a victory with 1 health
// still earns one star.
TEST_F(EndPanelTest, StoryVictoryEarnsStarsFromTheHealthLeft) {
  struct Case {
    float health;  // of 250
    int stars;
  };
  const Case cases[] = {
      {250, 3},    {125, 3},    // 50 % is still three
      {124.9f, 2}, {62.5f, 2},  // 25 % is still two
      {62.25f, 1},              // 24.9 %
      {1, 1},
  };
  // The rows go down from three stars to one, so each Play has to begin without the stars of the
  // row before: a replay doesn't lower a stored result.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    Play("Story Field 1");
    Win(c.health);
    ASSERT_TRUE(Active(ui->endGamePanel));
    // The victory layout.
    EXPECT_TRUE(Active(end->levelCompletedText));
    EXPECT_FALSE(Active(end->endGameText));
    EXPECT_TRUE(Active(end->buttonContinue));
    EXPECT_FALSE(Active(end->buttonRestart));
    EXPECT_TRUE(Active(end->buttonGoToMainMenu));
    EXPECT_EQ(StarsShown(), c.stars);
    // The count alone would accept a single star in the wrong place; the first one has to be lit.
    EXPECT_TRUE(StarShown(0));
    EXPECT_EQ(end->starsEarned, c.stars);
    // The level is passed with those stars and the next one is open.
    const StoryLevel& won = Levels().fieldLevels[0];
    EXPECT_TRUE(won.passed);
    EXPECT_EQ(won.stars, c.stars);
    EXPECT_TRUE(Levels().fieldLevels[1].opened);
    // Indexes are level minus one: winning level 1 opens level 2 at index 1 and must leave level 3
    // at index 2 closed.
    EXPECT_FALSE(Levels().fieldLevels[2].opened);
    const BattleReport& report = BattleReport::Shared();
    // Exactly one entry, although earlier rows ended battles too: the report has to start empty
    // for each battle.
    ASSERT_EQ(report.finished.size(), 1u);
    EXPECT_EQ(report.finished[0].result, BattleReport::Result::Won);
    EXPECT_EQ(report.finished[0].stars, c.stars);
  }
}

// Winning a level inside a location opens the level after it. Winning the last one opens the next
// location together with its first level, and after the last level of Mountain nothing more opens.
TEST_F(EndPanelTest, AVictoryOpensTheNextLevelOrLocationAndNothingAfterMountain) {
  using Loc = GlobalManager::Location;
  struct Case {
    const char* scene;
    Loc location;
    int level;
    int nextLocation;  // the location that opens; -1 none
  };
  const Case cases[] = {
      {"Story Desert 4", Loc::Desert, 4, -1},
      {"Story Forest 10", Loc::Forest, 10, static_cast<int>(Loc::Jungle)},
      {"Story Field 10", Loc::Field, 10, static_cast<int>(Loc::Desert)},
      {"Story Mountain 10", Loc::Mountain, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Reset before the snapshot, so that `before` holds the authored record and not what the
    // previous row opened.
    RecordAssets::ResetToAuthored();
    Levels_Database before = Levels();
    Play(c.scene);
    Win(250);
    int loc = static_cast<int>(c.location);
    std::vector<StoryLevel>& levels = *Levels().LevelsOf(loc);
    EXPECT_TRUE(levels[static_cast<size_t>(c.level - 1)].passed);
    EXPECT_EQ(levels[static_cast<size_t>(c.level - 1)].stars, 3);
    // Everything else is as it was, but for what the victory opens.
    Levels_Database expected = before;
    StoryLevel& won = (*expected.LevelsOf(loc))[static_cast<size_t>(c.level - 1)];
    won.passed = true;
    won.stars = 3;
    // c.level counts from 1, so used as an index it names the following level: after Desert 4,
    // element 4 is the fifth level. When it equals the size, the location is finished.
    if (c.level < static_cast<int>(levels.size())) {
      (*expected.LevelsOf(loc))[static_cast<size_t>(c.level)].opened = true;
    } else if (c.nextLocation >= 0) {
      expected.locations[static_cast<size_t>(c.nextLocation)].opened = true;
      expected.LevelsOf(c.nextLocation)->front().opened = true;
    }
    EXPECT_TRUE(Levels().SameStoredFields(expected));
    // And the record is on disk at once.
    GameDataManager* saves = GameDataManager::Instance.get();
    ASSERT_NE(saves, nullptr);
    EXPECT_TRUE(FileStore::ReadAll(saves->LevelsDataPath()).has_value());
  }
}

// The panel shows this battle's stars while the record keeps the best: 10 of 250 health is 4 %, so
// one star is shown and three stay stored.
TEST_F(EndPanelTest, AReplayNeverLowersTheStars) {
  Levels().fieldLevels[0] = {"Field 1", true, true, 3};
  Play("Story Field 1", true);
  Win(10);  // one star this time
  EXPECT_EQ(StarsShown(), 1);
  EXPECT_TRUE(Levels().fieldLevels[0].passed);
  EXPECT_EQ(Levels().fieldLevels[0].stars, 3);
}

// Rows step outside the ten levels on both sides (0, 11, -3), outside the locations (7, -1), and
// use arcade mode with an otherwise valid level. LevelCompleted has to leave the record alone for
// each.
TEST_F(EndPanelTest, AVictoryOutsideTheLevelRecordsRecordsNothing) {
  using Mode = GlobalManager::GameMode;
  struct Case {
    Mode mode;
    int location;
    int level;
  };
  const Case cases[] = {
      {Mode::Story, 0, 0}, {Mode::Story, 0, 11}, {Mode::Story, 4, -3},
      {Mode::Story, 7, 1}, {Mode::Story, -1, 1}, {Mode::Arcade, 0, 1},
  };
  for (const Case& c : cases) {
    // The trace number packs both values: 397 is location 4 with level -3, and -99 is location -1
    // with level 1.
    SCOPED_TRACE(c.location * 100 + c.level);
    Play("Story Field 1");
    Levels_Database before = Levels();
    GlobalManager& global = *GlobalManager::Instance;
    global.selectGameMode = c.mode;
    global.selectLocation = static_cast<GlobalManager::Location>(c.location);
    global.selectLevel = c.level;
    // Called directly instead of through Win, because these selections are written over the ones
    // of the scene being played.
    end->LevelCompleted();
    EXPECT_TRUE(Levels().SameStoredFields(before));
    EXPECT_EQ(Levels().locations.size(), before.locations.size());
  }
}

TEST_F(EndPanelTest, AStoryDefeatShowsTheDefeatAndChangesNoProgress) {
  Levels_Database before = Levels();
  Play("Story Field 1");
  // Set before Lose, since the panel's texts are expected to show these counts as soon as it
  // opens.
  manager->coinsCount = 18;
  manager->diedEnemyCount = 2;
  Lose();
  ASSERT_TRUE(Active(ui->endGamePanel));
  EXPECT_TRUE(Active(end->endGameText));
  EXPECT_FALSE(Active(end->levelCompletedText));
  EXPECT_TRUE(Active(end->buttonRestart));
  EXPECT_FALSE(Active(end->buttonContinue));
  EXPECT_FALSE(Active(end->starsObject));
  EXPECT_FALSE(Active(end->victoryGlow));
  EXPECT_FALSE(Active(end->buttonBonusCoins));
  EXPECT_EQ(end->textCoinsCount->text, "18");
  EXPECT_EQ(end->textDiedEnemyCount->text, "2");
  EXPECT_TRUE(Levels().SameStoredFields(before));
  // Story results stay off the leaderboard; the arcade test below expects exactly one post.
  EXPECT_EQ(end->postToLeaderboard->posts, 0);
  ASSERT_EQ(BattleReport::Shared().finished.size(), 1u);
  EXPECT_EQ(BattleReport::Shared().finished[0].result, BattleReport::Result::Lost);
  EXPECT_EQ(BattleReport::Shared().finished[0].stars, 0);
}

// An arcade battle that ends with Lose offers Continue where a story defeat offers Restart. The
// score posted is the 7 destroyed enemies, not the 40 coins, and the doubled amount reads 2 * 40 =
// 80.
TEST_F(EndPanelTest, AnArcadeResultPostsTheDestroyedEnemiesAndKeepsTheOffer) {
  Levels_Database before = Levels();
  Play("Arcade Field");
  manager->coinsCount = 40;
  manager->diedEnemyCount = 7;
  Lose();
  ASSERT_TRUE(Active(ui->endGamePanel));
  EXPECT_TRUE(Active(end->endGameText));
  EXPECT_FALSE(Active(end->levelCompletedText));
  EXPECT_FALSE(Active(end->starsObject));
  EXPECT_FALSE(Active(end->buttonRestart));
  EXPECT_TRUE(Active(end->buttonContinue));
  EXPECT_TRUE(Active(end->buttonBonusCoins));
  EXPECT_EQ(end->textCoinsCountX2->text, "80");
  EXPECT_EQ(end->postToLeaderboard->posts, 1);
  EXPECT_EQ(end->postToLeaderboard->lastScore, 7);
  EXPECT_TRUE(Levels().SameStoredFields(before));
}

// A level-up is pending when the battle's experience reaches what the next level needs and such a
// level exists. Continue and Restart are then hidden, which leaves the main menu as the only way
// on.
TEST_F(EndPanelTest, APendingLevelUpLeavesOnlyTheMainMenuButtonCentred) {
  enum class End { StoryWin, StoryLoss, Arcade };
  struct Case {
    End how;
    int playerLevel;  // 0: the catalogue's last level
    float experienceAdd;
    bool pending;
  };
  // Player levels count from 1, so the size of the list is also the number of the last level, and
  // item 0 holds what level 1 needs.
  const int top = static_cast<int>(Catalogues::Shared().PlayerLevel_DB.playerLevelsItem.size());
  const int firstNeed = Catalogues::Shared().PlayerLevel_DB.playerLevelsItem[0].ExpToNextLevel;
  // The first two rows pin the limit: exactly firstNeed is enough, one point less isn't.
  const Case cases[] = {
      {End::StoryWin, 1, static_cast<float>(firstNeed), true},
      {End::StoryWin, 1, static_cast<float>(firstNeed) - 1, false},
      {End::StoryLoss, 1, 1e6f, true},
      {End::Arcade, 1, 1e6f, true},
      // The last player level has no level after it: nothing is waiting in the menus.
      {End::StoryWin, 0, 1e6f, false},
      {End::StoryLoss, 0, 1e6f, false},
  };
  for (const Case& c : cases) {
    // Reads as result, level, pending: 211 is an arcade battle at level 1 with a level-up waiting.
    SCOPED_TRACE(static_cast<int>(c.how) * 100 + c.playerLevel * 10 + c.pending);
    RecordAssets::ResetToAuthored();
    Records().playerLevel = c.playerLevel == 0 ? top : c.playerLevel;
    Records().experience = 0;
    Play(c.how == End::Arcade ? "Arcade Field" : "Story Field 1", true);
    // Taken before the battle ends, because a pending level-up moves the button.
    Vector2 authored = MainMenuAt();
    Records().experienceAdd = c.experienceAdd;  // the battle's kills
    if (c.how == End::StoryWin)
      Win(250);
    else
      Lose();
    ASSERT_TRUE(Active(ui->endGamePanel));
    EXPECT_EQ(end->levelUpPending, c.pending);
    EXPECT_TRUE(Active(end->buttonGoToMainMenu));
    if (c.pending) {
      EXPECT_FALSE(Active(end->buttonContinue));
      EXPECT_FALSE(Active(end->buttonRestart));
      float drop = c.how == End::Arcade ? UIEndGame::ARCADE_ALONE_DROP : 0;
      EXPECT_EQ(MainMenuAt().x, 0);
      EXPECT_EQ(MainMenuAt().y, authored.y - drop);
    } else {
      EXPECT_EQ(MainMenuAt().x, authored.x);
      // The arcade row is pending, so only story results get here: a loss shows Restart, a win
      // Continue.
      EXPECT_TRUE(Active(c.how == End::StoryLoss ? end->buttonRestart : end->buttonContinue));
    }
  }
}

// The payout adds twice the battle's coins, so 100 coins add 200. The flight is only for show: 3
// coins fly as 3, but 100 fly as 5.
TEST_F(EndPanelTest, DoubleCoinsAreCreditedAndSavedTheMomentTheVideoPays) {
  struct Case {
    int coins;
    int flying;
  };
  const Case cases[] = {{3, 3}, {100, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    Play("Story Field 1");
    Ads().rewardedReady = true;
    manager->coinsCount = c.coins;
    Win(250);
    ASSERT_TRUE(Active(end->buttonGetDoubleCoinsForRWD));
    EXPECT_TRUE(end->buttonGetDoubleCoinsForRWD->interactable);
    EXPECT_EQ(end->btnGetDoubleCoinsForRWD->color, Color::white());
    EXPECT_EQ(end->textCoinsCountX2->text, std::to_string(2 * c.coins));

    // The press only asks for the video and locks the button; the money comes with the reward
    // event raised below.
    end->buttonGetDoubleCoinsForRWD->Press();
    EXPECT_EQ(Params::adsPlacement(), UIEndGame::DOUBLE_COINS_AD_PLACEMENT);
    EXPECT_EQ(Ads().rewardedRequests, 1);
    EXPECT_FALSE(end->buttonGetDoubleCoinsForRWD->interactable);
    EXPECT_EQ(end->btnGetDoubleCoinsForRWD->color, (Color{GREY, GREY, GREY, 1}));

    // Read after the victory, so that anything the victory itself credits isn't taken for part of
    // the payout.
    float before = Records().coins;
    long long shownBefore = end->coinsBalance->Shown();
    UIEndGame::OnDoubleCoinsForReward();
    // Paid and on disk before a single coin has landed.
    EXPECT_EQ(Records().coins, before + static_cast<float>(2 * c.coins));
    std::optional<nlohmann::json> saved = SavedPlayer();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["coins"].get<float>(), before + static_cast<float>(2 * c.coins));
    EXPECT_FALSE(Active(end->buttonGetDoubleCoinsForRWD));
    EXPECT_EQ(FlyingCoins(), c.flying);
    // The balance on the panel shows the old amount until the coins are in, then counts up.
    EXPECT_EQ(end->coinsBalance->Shown(), shownBefore);
    // The longest flight, then the count-up, then 0.2 s of margin.
    game().RunSeconds(UIEndGame::MAX_FLIGHT + UIEndGame::COUNT_UP_SECONDS + 0.2);
    EXPECT_EQ(end->coinsBalance->Shown(), shownBefore + 2 * c.coins);
    EXPECT_EQ(FlyingCoins(), 0);
    // A repeated word from the network pays nothing more.
    UIEndGame::OnDoubleCoinsForReward();
    EXPECT_EQ(Records().coins, before + static_cast<float>(2 * c.coins));
    EXPECT_EQ(BattleReport::Shared().bonusCoins, 2 * c.coins);
  }
}

TEST_F(EndPanelTest, LeavingAtOnceAfterThePayoutKeepsTheCoins) {
  Play("Story Field 1");
  Ads().rewardedReady = true;
  manager->coinsCount = 12;
  Win(250);
  float before = Records().coins;
  end->buttonGetDoubleCoinsForRWD->Press();
  UIEndGame::OnDoubleCoinsForReward();
  // The battle goes away in the same frame: coins still in the air.
  Engine::Get().UnloadSceneObjects();
  // The panel went with the scene objects, so from here only the record and the save are read, not
  // `end`.
  game().RunFrames(2);
  EXPECT_EQ(Records().coins, before + 24);
  std::optional<nlohmann::json> saved = SavedPlayer();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)["coins"].get<float>(), before + 24);
}

// No video leaves the button visible but grey; no coins hides it, since there is nothing to
// double.
TEST_F(EndPanelTest, WithoutAVideoOrWithoutCoinsTheOfferCannotBeTaken) {
  struct Case {
    int coins;
    bool video;
    bool buttonShown;
    bool usable;
  };
  const Case cases[] = {{12, false, true, false}, {0, true, false, false}, {12, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins * 10 + c.video);
    Play("Story Field 1");
    Ads().rewardedReady = c.video;
    manager->coinsCount = c.coins;
    Win(250);
    EXPECT_EQ(Active(end->buttonGetDoubleCoinsForRWD), c.buttonShown);
    if (!c.buttonShown) continue;
    EXPECT_EQ(end->buttonGetDoubleCoinsForRWD->interactable, c.usable);
    Color tint = c.usable ? Color::white() : Color{GREY, GREY, GREY, 1};
    EXPECT_EQ(end->btnGetDoubleCoinsForRWD->color, tint);
    // A video loaded later changes nothing: the state was decided when the panel opened.
    Ads().rewardedReady = true;
    // Two frames give the panel the chance to react to the new video. The press after them must
    // still send no request if the button was locked at opening.
    game().RunFrames(2);
    EXPECT_EQ(end->buttonGetDoubleCoinsForRWD->interactable, c.usable);
    end->buttonGetDoubleCoinsForRWD->Press();
    EXPECT_EQ(Ads().rewardedRequests, c.usable ? 1 : 0);
  }
}
