/*
 * Drives the hangar's tank strip and purchase panel in the real scene and checks what reaches the
 * shared record. A test sets the record, then Enter loads the hangar, which starts from that
 * state. Arrows, drags and positions written by the test all end the same way: once frames have
 * run, the roster comes to rest on a tank and commits it to selectedTank. The purchase tests then
 * compare balances, tank flags, events and sounds around one tap. Order matters throughout: record
 * before Enter, counting listeners after it, and sounds read straight after the action.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "content/tank_roster_view.h"
#include "menus/booster.h"
#include "menus/buy_tank.h"
#include "menus/dont_enought_coins.h"
#include "menus/hangar_manager.h"
#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "menus/menu_test_support.h"
#include "menus/scroll_tanks.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/tank_data.h"
#include "support/test_game.h"

namespace {

using Sound = SoundManager::Sound;

// The same list the game reads, so expected names, prices and levels follow the catalogue and need
// no copies here.
const std::vector<TankDataItem>& Tanks() {
  return Catalogues::Shared().Tank_DB.tankDataItems;
}

// The size is cast before the subtraction, so it is done on signed numbers and cannot wrap around.
int LastTank() {
  return static_cast<int>(Tanks().size()) - 1;
}

// Gives null when the object's transform is not a RectTransform.
RectTransform* Rt(Component* c) {
  return dynamic_cast<RectTransform*>(c->transform());
}

// Returns null without recording a failure, so a caller that measures the result has to check it
// first.
RectTransform* Named(const char* path) {
  for (auto& root : Engine::Get().roots())
    if (Transform* t = root->transform()->Find(path)) return dynamic_cast<RectTransform*>(t);
  return nullptr;
}

/// The hangar with the record as set up, past its entering fade (it catches taps).
class TankRoster : public ::testing::Test {
 protected:
  TestGame game;
  // A reference to the shared record, not a copy: what a test writes is what the scene reads, and
  // it stays valid across scene loads.
  Game_Database& record = RecordAssets::Game();
  ScrollTanks* roster = nullptr;
  BuyTank* buy = nullptr;

  void SetUp() override {
    ASSERT_GE(Tanks().size(), 4u);
    // Closes every tank and then gives the player the first one, so the state of any other tank
    // comes only from what a test sets.
    for (TankItem& t : record.tankItems) t.isOpened = t.isPurchased = false;
    record.tankItems[0].isOpened = record.tankItems[0].isPurchased = true;
  }

  // The selection is written before the load because the roster takes its starting tank from the
  // record. The pointers are fetched anew on each call, as a second load destroys the objects of
  // the first.
  void Enter(int selected) {
    record.selectedTank = selected;
    game.Load("Hangar");
    game.RunSeconds(1.5);
    roster = FindInScene<ScrollTanks>();
    buy = FindInScene<BuyTank>();
    ASSERT_NE(roster, nullptr);
    ASSERT_NE(buy, nullptr);
  }

  // The slider runs in scaled units: resting on tank i it reads pos[i] * fastScrool, which makes 1
  // for the last tank.
  float SliderValue() const { return roster->slider->value(); }

  /// A drag across the strip: press, moves of dx canvas units a frame, release.
  void Drag(float dx, int frames) {
    RectTransform* strip = Named("Tank Roster");
    ASSERT_NE(strip, nullptr);
    // Brings the layout up to date before the strip is measured.
    if (Canvas* c = strip->gameObject()->GetComponentInParent<Canvas>()) c->rootCanvas()->Refresh();
    Rect r = strip->worldRect();
    // Starts at the middle of the strip, with y flipped for a canvas 1080 high: a strip at y 100
    // and 200 high has its middle at 200, which becomes 880.
    Vector2 at{r.x + r.width / 2, 1080 - (r.y + r.height / 2)};
    // One frame runs after every event, so each move is seen as its own step and dx sets the speed
    // of the drag as well as its length.
    auto push = [&](PointerEvent::Type type) {
      PointerEvent e;
      e.type = type;
      e.position = at;
      e.canvasSpace = true;
      Input::PushPointer(e);
      game.RunFrames(1);
    };
    push(PointerEvent::Type::Down);
    for (int i = 0; i < frames; ++i) {
      at.x += dx;
      push(PointerEvent::Type::Move);
    }
    // Released at the point of the last move with no pause before it, so a quick drag ends as a
    // fling.
    push(PointerEvent::Type::Up);
  }

  /// A point between tanks i and i + 1 that no snap interval holds (their common edge).
  float Boundary(int i) const {
    // SnapInterval gives -1 when no tank holds a position. Rounding can put the computed midpoint
    // just inside an interval, so it is moved by the smallest float step towards the next tank, at
    // most 8 times. Callers assert the -1, which catches a point that is still held.
    float p = roster->pos[static_cast<size_t>(i)] + roster->distance / 2;
    for (int k = 0; k < 8 && roster->SnapInterval(p) >= 0; ++k)
      p = std::nextafter(p, roster->pos[static_cast<size_t>(i + 1)]);
    return p;
  }
};

TEST_F(TankRoster, TheFirstFrameCommitsTheStoredTankAndSavesItOnce) {
  std::vector<std::string> order;
  // Added before Enter, because the commit under test happens while the hangar starts. All three
  // events write to one list, so their order can be compared.
  ScrollTanks::OnTankChanged.Add(&order, [&order] { order.push_back("tank"); });
  Booster::OnUpdateBoosterCells.Add(&order, [&order] { order.push_back("boosters"); });
  GameDataManager::OnSaveData.Add(&order, [&order] { order.push_back("save"); });
  Enter(2);
  ScrollTanks::OnTankChanged.Remove(&order);
  Booster::OnUpdateBoosterCells.Remove(&order);
  GameDataManager::OnSaveData.Remove(&order);

  // One entry of each also proves that nothing was announced or saved twice.
  EXPECT_EQ(order, (std::vector<std::string>{"tank", "boosters", "save"}));
  EXPECT_EQ(record.selectedTank, 2);
  EXPECT_EQ(roster->posIndex, 2);
  // The flag is up while the roster still has a position to settle and down once it rests.
  EXPECT_FALSE(roster->testBool);
  EXPECT_FLOAT_EQ(SliderValue(), roster->pos[2] * roster->fastScrool);
  LocalizedLabel* name = roster->textTankName.get();
  ASSERT_NE(name, nullptr);
  // The key proves that the right tank was chosen, and the text that the label was really redrawn
  // for it.
  EXPECT_EQ(name->entry.key(), Tanks()[2].localizeTankName);
  EXPECT_EQ(name->label->text, name->entry.GetLocalizedString());

  // Reads the file on disk, since the event alone does not prove that anything was written.
  std::ifstream file(game.dataDir() + "/saveGameData.txt_" +
                         RecordAssets::AuthoredGame().assetName + " (Game_Database)",
                     std::ios::binary);
  ASSERT_TRUE(file) << "the commit writes the save";
  std::stringstream text;
  text << file.rdbuf();
  // Spaces around the colon are allowed, and the word boundary keeps 2 from matching the start of
  // a longer number such as 20.
  EXPECT_TRUE(std::regex_search(text.str(), std::regex("\"selectedTank\"\\s*:\\s*2\\b")));
}

TEST_F(TankRoster, TheLayoutPutsEachTankInTheCentreSlot) {
  Enter(0);
  int n = static_cast<int>(Tanks().size());
  ASSERT_EQ(static_cast<int>(roster->pos.size()), n);
  // The padding at the ends is what lets the first and last card reach the middle: a view 1920
  // wide with cards of 300 needs 960 - 150 = 810.
  EXPECT_EQ(roster->padding,
            static_cast<int>(std::floor(roster->canvasSize / 2 - roster->contentChildSize / 2)));
  // n tanks have n - 1 gaps. With 5 tanks and a factor of 2 the gap is 1 / 4 / 2 = 0.125, and the
  // last tank lies at 4 * 0.125 = 0.5, which is 1 / 2.
  EXPECT_FLOAT_EQ(roster->distance, 1.0f / static_cast<float>(n - 1) / roster->fastScrool);
  EXPECT_FLOAT_EQ(roster->pos.back(), 1 / roster->fastScrool);
  // Wherever the roster rests, the card of its tank sits in the middle of the strip.
  auto* cards = FindInScene<TankRosterCards>();
  ASSERT_NE(cards, nullptr);
  RectTransform* strip = Named("Tank Roster");
  // Targets must be at least 1, because the card before the target is checked as well.
  for (int target : {3, LastTank()}) {
    // Places the roster without a pointer: both indexes and the position name the target, and
    // testBool asks the roster to settle there.
    roster->posIndex = target;
    roster->secondPosIndex = target;
    roster->scroll_pos = roster->pos[static_cast<size_t>(target)];
    roster->testBool = true;
    game.RunSeconds(2);
    strip->gameObject()->GetComponentInParent<Canvas>()->rootCanvas()->Refresh();
    Rect card = cards->cards[static_cast<size_t>(target)].frame->worldRect();
    Rect view = strip->worldRect();
    // The padding is rounded down to a whole number, so the card may sit a fraction off the exact
    // middle.
    EXPECT_NEAR(card.x + card.width / 2, view.x + view.width / 2, 1.5f) << target;
    EXPECT_EQ(cards->centred, target);
    EXPECT_TRUE(cards->cards[static_cast<size_t>(target)].glow->activeSelf());
    EXPECT_FALSE(cards->cards[static_cast<size_t>(target - 1)].glow->activeSelf());
  }
}

// The tank to start from, the arrow to press, the tank that must be selected afterwards and
// whether the press is heard.
struct ArrowCase {
  int start;
  bool next;
  int expected;
  bool sound;
};

TEST_F(TankRoster, ArrowsStepOneTankAndStopSilentlyAtTheEnds) {
  Enter(0);
  const ArrowCase cases[] = {
      {0, true, 1, true},
      {3, false, 2, true},
      {0, false, 0, false},
      {LastTank(), true, LastTank(), false},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << (c.next ? " next" : " previous"));
    // Moves the roster to the starting tank and gives it time to commit, so that this commit's
    // save falls before the listener below is added.
    roster->posIndex = roster->secondPosIndex = c.start;
    roster->scroll_pos = roster->pos[static_cast<size_t>(c.start)];
    roster->testBool = true;
    game.RunSeconds(2);
    ASSERT_EQ(record.selectedTank, c.start);
    float before = SliderValue();
    int saves = 0;
    GameDataManager::OnSaveData.Add(&saves, [&saves] { ++saves; });
    Tap(game, Named(c.next ? "Next" : "Previous"));
    // Taken right after the tap, while the sound is still playing; after the wait it could have
    // ended.
    std::vector<float> sounds = Playing(Sound::scrollTanks);
    game.RunSeconds(1.5);
    GameDataManager::OnSaveData.Remove(&saves);
    EXPECT_EQ(record.selectedTank, c.expected);
    // The ends are no exception: "previous" on tank 0 moves nothing but commits tank 0 again,
    // which makes one save.
    EXPECT_EQ(saves, 1) << "every committed press is saved";
    if (c.sound) {
      EXPECT_EQ(sounds, std::vector<float>{ScrollTanks::ARROW_VOLUME});
      EXPECT_NEAR(SliderValue(), roster->pos[static_cast<size_t>(c.expected)] * roster->fastScrool,
                  1e-4f);
    } else {
      EXPECT_TRUE(sounds.empty());
      EXPECT_NEAR(SliderValue(), before, 1e-5f) << "nothing moves";
    }
  }
}

// Halfway between two tanks and pulled past either end, no snap interval holds the position:
// the arrows start from the nearest tank (halfway: the one on the arrow's far side).
TEST_F(TankRoster, ArrowsWorkFromABoundaryAndFromPastEitherEnd) {
  Enter(1);
  int last = LastTank();
  // A whole gap outside the list on either side, as if the strip had been pulled beyond its end.
  float overEnd = roster->pos.back() + roster->distance;
  float underStart = -roster->distance;
  struct Case {
    const char* where;
    float p;
    bool next;
    int expected;
    bool sound;
  };
  const Case cases[] = {
      {"between 1 and 2", Boundary(1), true, 2, true},
      {"between 1 and 2", Boundary(1), false, 1, true},
      {"past the end", overEnd, true, last, false},
      {"past the end", overEnd, false, last - 1, true},
      {"before the start", underStart, false, 0, false},
      {"before the start", underStart, true, 1, true},
  };
  // From the edge between 1 and 2 each arrow lands on the neighbour it points to. Past the end,
  // "next" stays on the last tank in silence, while "previous" counts from the last tank and goes
  // to the one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.where << (c.next ? " next" : " previous"));
    // Keeps the table honest: a position held by a tank would test the ordinary step instead.
    ASSERT_EQ(roster->SnapInterval(c.p), -1);
    game.RunSeconds(1);
    // No frame runs between this and the arrow, so the arrow starts from exactly this position and
    // the roster has no chance to snap first.
    roster->scroll_pos = c.p;
    // A sound from the row before may still be playing, so only the increase is compared.
    size_t before = Playing(Sound::scrollTanks).size();
    c.next ? roster->next() : roster->previous();
    EXPECT_EQ(roster->posIndex, c.expected);
    EXPECT_EQ(Playing(Sound::scrollTanks).size() - before, c.sound ? 1u : 0u);
    game.RunSeconds(1.5);
    EXPECT_EQ(record.selectedTank, c.expected);
  }
}

TEST_F(TankRoster, ASnapFromABoundaryComesToRestOnTheNearestTank) {
  Enter(0);
  // As a drag would leave it: released exactly on the edge between tanks 2 and 3, at rest.
  float p = Boundary(2);
  ASSERT_EQ(roster->SnapInterval(p), -1);
  roster->scroll = false;
  roster->testBool = true;
  roster->secondPosIndex = 0;
  roster->scroll_pos = p;
  // The slider has to agree with scroll_pos in its own scaled units, and StopMovement takes away
  // any speed, so the snap may start at once.
  roster->slider->SetValue(p * roster->fastScrool);
  roster->scrollRect->StopMovement();
  game.RunSeconds(1.5);
  // Tanks 2 and 3 share this edge; the lower index is the one expected.
  EXPECT_EQ(roster->posIndex, 2);
  EXPECT_EQ(record.selectedTank, 2);
  EXPECT_TRUE(roster->scroll);
  EXPECT_FALSE(roster->testBool);
}

TEST_F(TankRoster, AFlingGlidesOnUntilBelowTheLimitThenSnapsToTheNearestTank) {
  Enter(0);
  // Six moves of -45 pull the strip 270 units to the left, towards later tanks.
  Drag(-45, 6);
  ScrollRect* area = roster->scrollRect.get();
  // Without a fast release the loop below would end at once and prove nothing about the fling.
  ASSERT_GE(std::fabs(area->velocity.x), ScrollTanks::FLING_SPEED) << "a fast release";
  EXPECT_TRUE(roster->testBool);
  float released = roster->scroll_pos;
  int flingFrames = 0;
  // The limit of 600 frames ends the loop even if the strip never slows down.
  while (std::fabs(area->velocity.x) >= ScrollTanks::FLING_SPEED && flingFrames < 600) {
    EXPECT_FALSE(roster->scroll) << "no snap while the fling is fast";
    game.RunFrames(1);
    ++flingFrames;
  }
  EXPECT_GT(flingFrames, 5);
  EXPECT_GT(roster->scroll_pos, released + roster->distance / 2) << "the fling carried on";
  // The loop stops once the speed has dropped below the limit, and the roster acts on that in the
  // following frame.
  game.RunFrames(1);
  // The first slow frame picks the tank nearest to where the fling got to.
  int expected = roster->NearestTank(roster->scroll_pos);
  EXPECT_TRUE(roster->scroll);
  EXPECT_EQ(roster->posIndex, expected);
  game.RunSeconds(1.5);
  EXPECT_EQ(record.selectedTank, expected);
  // Landing on tank 1 would be no more than a single step; the fling has to carry further.
  EXPECT_GT(expected, 1);
  EXPECT_NEAR(SliderValue(), roster->pos[static_cast<size_t>(expected)] * roster->fastScrool,
              1e-4f);
}

// A positive dx pulls the strip to the right, towards earlier tanks, and a negative one towards
// later tanks.
struct DragCase {
  int start;
  float dx;
  int frames;
  int expected;  // -1: any tank of the list
};

TEST_F(TankRoster, WhateverTheDragTheRosterRestsOnATankOfTheList) {
  Enter(0);
  const DragCase cases[] = {
      {0, 60, 8, 0},                          // pulled right past the first tank
      {LastTank() - 1, -70, 12, LastTank()},  // flung far past the last
      {4, 3, 2, 4},                           // a nudge snaps back
      {4, -40, 3, -1},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << " by " << c.dx << " x " << c.frames);
    roster->posIndex = roster->secondPosIndex = c.start;
    roster->scroll_pos = roster->pos[static_cast<size_t>(c.start)];
    roster->testBool = true;
    game.RunSeconds(2);
    Drag(c.dx, c.frames);
    // Long enough for the longest glide in the table and the snap that follows it.
    game.RunSeconds(4);
    EXPECT_GE(record.selectedTank, 0);
    EXPECT_LE(record.selectedTank, LastTank());
    // The row with -1 drags 3 * 40 = 120 units; where its glide ends is left open, so only resting
    // on some tank of the list is required.
    if (c.expected >= 0) {
      EXPECT_EQ(record.selectedTank, c.expected);
    }
    EXPECT_FALSE(roster->testBool);
    EXPECT_NEAR(SliderValue(),
                roster->pos[static_cast<size_t>(record.selectedTank)] * roster->fastScrool, 1e-3f);
  }
}

// --- the purchase panel ---

struct PurchaseCase {
  const char* name;
  bool opened;
  float diamondsLeftOver;  // balance minus price
  float coinsLeftOver;
  bool pays;
};

TEST_F(TankRoster, PayingOpensOrBuysAndShortBalancesSpendNothing) {
  const PurchaseCase cases[] = {
      {"open with exactly the price", false, 0, 0, true},
      {"open one diamond short", false, -1, 5000, false},
      {"buy with exactly the price", true, 0, 0, true},
      {"buy half a coin short", true, 50, -0.5f, false},
  };
  const int tank = 2;
  const TankDataItem& data = Tanks()[tank];
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A reference into the shared record, so it stays valid through the scene load and shows what
    // the purchase did.
    TankItem& item = record.tankItems[tank];
    item.isOpened = c.opened;
    item.isPurchased = false;
    // In the second row diamonds are the opening price minus 1 while coins are 5000 over, and the
    // surplus must not help. In the last row coins are 0.5 under the price, which must not be
    // rounded up to enough.
    record.diamonds = static_cast<float>(data.openPrice) + c.diamondsLeftOver;
    record.coins = static_cast<float>(data.buyPrice) + c.coinsLeftOver;
    float diamonds = record.diamonds, coins = record.coins;
    Enter(tank);
    BuyTank* panel = buy;
    ASSERT_TRUE(panel->buyTankWindow->activeSelf());

    int saves = 0, headers = 0;
    std::vector<std::string> short_;
    // Added after Enter, so the save made when the hangar commits its tank is not counted as a
    // purchase.
    GameDataManager::OnSaveData.Add(&saves, [&saves] { ++saves; });
    HeaderUI::OnChangeValueHeaderUI.Add(&headers, [&headers] { ++headers; });
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow.Add(
        &short_, [&short_](std::string s) { short_.push_back(s); });
    Tap(game, Rt(panel->buyTankButton.get()));
    std::vector<float> diamondSound = Playing(Sound::diamondsGet);
    std::vector<float> tankSound = Playing(Sound::purchaseTank);
    GameDataManager::OnSaveData.Remove(&saves);
    HeaderUI::OnChangeValueHeaderUI.Remove(&headers);
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow.Remove(&short_);
    DontEnoughtCoins* window = FindInScene<DontEnoughtCoins>();
    ASSERT_NE(window, nullptr);
    if (c.pays) {
      EXPECT_EQ(saves, 1);
      EXPECT_EQ(headers, 1);
      EXPECT_TRUE(short_.empty());
      EXPECT_FALSE(window->IsOpen());
      // Opening is only the first of two payments: it spends diamonds, leaves the coins alone and
      // does not yet make the tank the player's.
      if (!c.opened) {
        EXPECT_TRUE(item.isOpened);
        EXPECT_FALSE(item.isPurchased);
        EXPECT_EQ(record.diamonds, 0);
        EXPECT_EQ(record.coins, coins);
        EXPECT_EQ(diamondSound, std::vector<float>{1});
        // At once the panel asks for coins.
        EXPECT_TRUE(panel->buyTankWindow->activeSelf());
        EXPECT_EQ(panel->textOpenOrBuyTank->entry.key(), "buy_tank");
        EXPECT_EQ(panel->textPriceTank->text, std::to_string(data.buyPrice));
        // The price label carries two children, and which one is active follows the currency: the
        // first for coins, the second for diamonds.
        EXPECT_TRUE(panel->textPriceTank->transform()->GetChild(0)->gameObject()->activeSelf());
        EXPECT_FALSE(panel->textPriceTank->transform()->GetChild(1)->gameObject()->activeSelf());
        EXPECT_FALSE(panel->textTankDontOpen->gameObject()->activeInHierarchy());
      } else {
        EXPECT_TRUE(item.isPurchased);
        EXPECT_EQ(record.coins, 0);
        EXPECT_EQ(record.diamonds, diamonds);
        EXPECT_EQ(tankSound, std::vector<float>{1});
        // Nothing is left to sell once the tank is owned, so the panel goes away.
        EXPECT_FALSE(panel->buyTankWindow->activeSelf());
      }
    } else {
      // A refusal neither saves nor refreshes the header, and both balances and both flags stay as
      // they were.
      EXPECT_EQ(saves, 0);
      EXPECT_EQ(headers, 0);
      EXPECT_EQ(item.isOpened, c.opened);
      EXPECT_FALSE(item.isPurchased);
      EXPECT_EQ(record.diamonds, diamonds);
      EXPECT_EQ(record.coins, coins);
      EXPECT_TRUE(diamondSound.empty());
      EXPECT_TRUE(tankSound.empty());
      EXPECT_EQ(short_, std::vector<std::string>{c.opened ? "Coins" : "Diamonds"});
      // The not-enough window opens for the currency short.
      EXPECT_TRUE(window->IsOpen());
      EXPECT_EQ(window->value, c.opened ? "Coins" : "Diamonds");
      window->CloseWindow();
    }
  }
}

TEST_F(TankRoster, TheClosedPanelNamesTheLevelInEitherLanguage) {
  const int tank = 2;
  // SetUp leaves tank 2 closed, so the panel shows its closed form: a level, an opening price and
  // the second child of the price label.
  Enter(tank);
  LocalizedLabel* level = buy->textTankDontOpen.get();
  ASSERT_TRUE(level->gameObject()->activeInHierarchy());
  std::string n = std::to_string(Tanks()[tank].levelOpen);
  EXPECT_EQ(level->label->text, "Opens at level " + n);
  EXPECT_EQ(buy->textOpenOrBuyTank->entry.key(), "open_tank");
  EXPECT_EQ(buy->textPriceTank->text, std::to_string(Tanks()[tank].openPrice));
  EXPECT_FALSE(buy->textPriceTank->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_TRUE(buy->textPriceTank->transform()->GetChild(1)->gameObject()->activeSelf());
  // The price field is fitted to the width of its text, so a longer price takes more room.
  EXPECT_NEAR(Rt(buy->textPriceTank.get())->sizeDelta.x, buy->textPriceTank->preferredWidth(),
              0.5f);
  // No frame runs before the check: a label already on screen must change with the locale itself.
  // Locale 0 is restored afterwards because the setting is shared beyond this test.
  LocalizationSettings::SetSelectedLocale(1);
  EXPECT_EQ(level->label->text, "Откроется на уровне " + n);
  LocalizationSettings::SetSelectedLocale(0);
  // The next closed tank shows its own level.
  roster->next();
  game.RunSeconds(1);
  // The same label object is read again; it must have been filled anew for the next tank.
  EXPECT_EQ(level->label->text, "Opens at level " + std::to_string(Tanks()[tank + 1].levelOpen));
}

TEST_F(TankRoster, PlayWithATankNotOwnedStartsNoBattle) {
  // Both ways of not owning a tank are tried: still closed, and opened but not paid for.
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "open" : "closed");
    record.tankItems[1].isOpened = opened;
    record.tankItems[1].isPurchased = false;
    Enter(1);
    // Created after Enter, so loading the hangar itself is not counted.
    SceneLoadCounter loads;
    LogCapture log;
    Tap(game, Named("Play"));
    // Gives a load started by mistake enough time to show up in the counter and the scene name.
    game.RunSeconds(2);
    EXPECT_TRUE(log.Contains("CHOOSE ANOTHER TANK"));
    EXPECT_EQ(loads["SceneLoader"], 0);
    EXPECT_EQ(SceneManager::activeSceneName(), "Hangar");
  }
}

TEST_F(TankRoster, CardBadgesFollowTheTanksState) {
  // With the first tank owned from SetUp and the third closed, this makes one card of each state.
  record.tankItems[1].isOpened = true;
  Enter(1);
  auto* cards = FindInScene<TankRosterCards>();
  ASSERT_NE(cards, nullptr);
  // Reports the first active badge in the order owned, for sale, locked, or "none". It returns C
  // strings, so the checks use STREQ to compare the letters and not the pointers.
  auto badge = [&](int i) {
    const TankRosterCards::Card& c = cards->cards[static_cast<size_t>(i)];
    if (c.owned->activeSelf()) return "owned";
    if (c.forSale->activeSelf()) return "for sale";
    if (c.locked->activeSelf()) return "locked";
    return "none";
  };
  EXPECT_STREQ(badge(0), "owned");
  EXPECT_STREQ(badge(1), "for sale");
  EXPECT_STREQ(badge(2), "locked");
  record.coins = static_cast<float>(Tanks()[1].buyPrice);
  buy->PurchaseTank();
  // No frame runs after the purchase, so the card has to change within the call.
  EXPECT_STREQ(badge(1), "owned");
}

}  // namespace
