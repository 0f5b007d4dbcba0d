/*
 * Exercises the tank upgrade panel twice: on its own, with a small invented catalogue and record,
 * and inside the loaded Hangar scene. The fixture builds the panel's widgets by hand and counts
 * saves and requests for the not-enough window. A test writes levels and coins into the record,
 * raises the tank-changed event so that the panel redraws, then presses a button or calls an
 * upgrade handler. Results are read from the labels, the bars, the record and the two counters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/dont_enought_coins.h"
#include "menus/header_ui.h"
#include "menus/menu_test_support.h"
#include "menus/scroll_tanks.h"
#include "menus/upgrade_tanks.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/tank_data.h"
#include "support/test_game.h"

namespace {

// Tank 0 has five steps per track; tank 1 has three, to show that the level counts to 5 anyway.
Tank_Data Catalogue() {
  Tank_Data db;
  TankDataItem five;
  // Entry i is what reaching step i costs, so a track at level 0 offers prices[1], 100. Engine
  // adds 1 and armor 2, giving 101 and 102 there, so a panel that mixes up its tracks shows a
  // wrong number.
  const int prices[] = {0, 100, 220, 380, 600};
  for (int i = 0; i < 5; ++i) {
    five.tankPowerItems.push_back({.price = prices[i], .gunDamage = 20.0f + 10 * i});
    five.tankEngineItems.push_back({.price = prices[i] + 1, .maxSpeed = 320.0f + 40 * i});
    five.tankArmorItems.push_back({.price = prices[i] + 2, .health = 200.0f + 30 * i});
  }
  TankDataItem three = five;
  // Steps 0 to 2 remain, so a stored level of 2 is the end of this tank's tracks.
  three.tankPowerItems.resize(3);
  three.tankEngineItems.resize(3);
  three.tankArmorItems.resize(3);
  db.tankDataItems = {five, three};
  return db;
}

// The widgets of one upgrade track. The bar shows the value at the current level, and next the
// value one step further.
struct Track {
  Text* price;
  Text* level;
  Button* button;
  Image* bar;
  Image* next;
};

class UpgradePanel : public ::testing::Test {
 protected:
  TestGame game;
  // The panel is given the addresses of tanks and record, so a test can change the record after
  // SetUp and the panel works on the changed values.
  Tank_Data tanks = Catalogue();
  Game_Database record;
  UpgradeTanks* panel = nullptr;
  Track power{}, engine{}, armor{};
  /// The currencies the not-enough window was asked to open for.
  std::vector<std::string> shorts;
  int saves = 0;

  void SetUp() override {
    record.tankItems.resize(2);
    // Both tanks start as owned, so a test of an unowned one has to clear isPurchased itself.
    for (TankItem& t : record.tankItems) t.isOpened = t.isPurchased = true;
    GameDataManager::OnSaveData.Add(this, [this] { ++saves; });
    GameObject* root = GameObject::Create("Upgrades");
    root->AddComponent<RectTransform>();
    // The object stays off while the panel is added and its pointers are filled in. Switching it
    // on is the last step of SetUp, when the panel has everything it draws with.
    root->SetActive(false);
    panel = root->AddComponent<UpgradeTanks>();
    panel->Game_DB = &record;
    panel->Tank_DB = &tanks;
    power = Build(root, "Power");
    engine = Build(root, "Engine");
    armor = Build(root, "Armor");
    panel->textPowerPrice = power.price;
    panel->textPowerLevel = power.level;
    panel->buttonPowerUpgrade = power.button;
    panel->imagePower = power.bar;
    panel->imagePowerNext = power.next;
    panel->textEnginePrice = engine.price;
    panel->textEngineLevel = engine.level;
    panel->buttonEngineUpgrade = engine.button;
    panel->imageEngine = engine.bar;
    panel->imageEngineNext = engine.next;
    panel->textArmorPrice = armor.price;
    panel->textArmorLevel = armor.level;
    panel->buttonArmorUpgrade = armor.button;
    panel->imageArmor = armor.bar;
    panel->imageArmorNext = armor.next;
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow.Add(
        this, [this](std::string currency) { shorts.push_back(currency); });
    root->SetActive(true);
  }
  // Both events are static and outlive the fixture, while their handlers capture this. Left
  // registered, they would write into a destroyed fixture during a later test.
  void TearDown() override {
    GameDataManager::OnSaveData.Remove(this);
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow.Remove(this);
  }

  static GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->transform()->SetParent(parent->transform());
    return go;
  }
  // The initialisers must keep the order of Track's fields: price, level, button, bar, next.
  static Track Build(GameObject* root, const std::string& name) {
    return {Child(root, name + " Price")->AddComponent<Text>(),
            Child(root, name + " Level")->AddComponent<Text>(),
            Child(root, name + " Button")->AddComponent<Button>(),
            Child(root, name + " Bar")->AddComponent<Image>(),
            Child(root, name + " Next")->AddComponent<Image>()};
  }
  // Raises the event the panel redraws on, so values the labels should show must be in the record
  // before this call.
  void Select(int tank) {
    record.selectedTank = tank;
    ScrollTanks::OnTankChanged();
  }
  static bool Shown(const Image* image) { return image->gameObject()->activeSelf(); }
};

TEST_F(UpgradePanel, EachLevelShowsItsBarsPriceAndCount) {
  struct Case {
    int level;
    const char* count;
    const char* powerPrice;
    const char* enginePrice;
    const char* armorPrice;
  };
  // Levels are stored from 0 but shown from 1. The comparison is case-sensitive: at the top, power
  // reads "Max" and the other two "MAX".
  const Case cases[] = {
      {0, "1/5", "100", "101", "102"}, {1, "2/5", "220", "221", "222"},
      {2, "3/5", "380", "381", "382"}, {3, "4/5", "600", "601", "602"},
      {4, "5/5", "Max", "MAX", "MAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TankItem& tank = record.tankItems[0];
    tank.unlockPower = tank.unlockEngine = tank.unlockArmor = c.level;
    Select(0);
    float l = static_cast<float>(c.level);
    // Each bar is the shifted stat over a fixed range. At level 0 power gives (20 + 20) / 110,
    // engine (320 - 200) / 600 = 0.2 and armor (200 + 20) / 350.
    EXPECT_FLOAT_EQ(power.bar->fillAmount, (20 + 10 * l + 20) / 110);
    EXPECT_FLOAT_EQ(engine.bar->fillAmount, (320 + 40 * l - 200) / 600);
    EXPECT_FLOAT_EQ(armor.bar->fillAmount, (200 + 30 * l + 20) / 350);
    for (const Track* t : {&power, &engine, &armor}) EXPECT_EQ(t->level->text, c.count);
    EXPECT_EQ(power.price->text, c.powerPrice);
    EXPECT_EQ(engine.price->text, c.enginePrice);
    EXPECT_EQ(armor.price->text, c.armorPrice);
    // Level 4 is the last of five steps, so there is no further value to preview and nothing to
    // buy.
    bool top = c.level == 4;
    for (const Track* t : {&power, &engine, &armor}) {
      EXPECT_EQ(Shown(t->next), !top);
      EXPECT_EQ(t->button->interactable, !top);
    }
    if (!top) {
      EXPECT_FLOAT_EQ(power.next->fillAmount, (20 + 10 * (l + 1) + 20) / 110);
      EXPECT_FLOAT_EQ(engine.next->fillAmount, (320 + 40 * (l + 1) - 200) / 600);
      EXPECT_FLOAT_EQ(armor.next->fillAmount, (200 + 30 * (l + 1) + 20) / 350);
    }
  }
}

TEST_F(UpgradePanel, AShorterTrackStillCountsToFiveAndTopsOutAtItsEnd) {
  // Index 2 is the last of this tank's three engine steps: the count reads 3/5, yet the price is
  // already MAX. Power stays at level 0 and shows 1/5.
  record.tankItems[1].unlockEngine = 2;
  Select(1);
  EXPECT_EQ(power.level->text, "1/5");
  EXPECT_EQ(engine.level->text, "3/5");
  EXPECT_EQ(engine.price->text, "MAX");
  EXPECT_FALSE(engine.button->interactable);
}

TEST_F(UpgradePanel, ExactlyThePriceBuysTheStepLeavesNothingAndSaves) {
  record.coins = 100;
  Select(0);
  // The price equals the coins, 100 - 100 = 0, so equality must count as enough. No Select
  // follows, so the purchase itself has to redraw the labels.
  power.button->onClick.Invoke();
  EXPECT_EQ(record.tankItems[0].unlockPower, 1);
  EXPECT_EQ(record.coins, 0);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(power.level->text, "2/5");
  EXPECT_EQ(power.price->text, "220");
  EXPECT_TRUE(shorts.empty());
}

TEST_F(UpgradePanel, ShortByOneSpendsNothingAndOpensTheNotEnoughWindow) {
  // Armor at level 1 asks 220 + 2 = 222 for its next step, one more than this.
  record.coins = 221;
  record.tankItems[0].unlockArmor = 1;
  Select(0);
  armor.button->onClick.Invoke();
  EXPECT_EQ(record.tankItems[0].unlockArmor, 1);
  EXPECT_EQ(record.coins, 221);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(shorts, std::vector<std::string>{"Coins"});
  // The next step affordable is bought and asks for no window.
  record.coins = 300;
  // Engine is still at level 0, so its step costs 101 and 300 - 101 leaves 199. The one entry in
  // shorts is from the armor press before.
  panel->UpgradeEngine();
  EXPECT_EQ(record.coins, 199);
  EXPECT_EQ(shorts.size(), 1u);
}

TEST_F(UpgradePanel, AtTheTopNothingIsSpentEvenWhenTheHandlerIsCalledDirectly) {
  record.coins = 10000;
  TankItem& tank = record.tankItems[0];
  tank.unlockPower = tank.unlockEngine = tank.unlockArmor = 4;
  Select(0);
  // Calling the handlers goes round the disabled buttons, so the refusal has to come from the
  // handlers. With 10000 coins, lack of money cannot be the reason.
  panel->UpgradePower();
  panel->UpgradeEngine();
  panel->UpgradeArmor();
  // A stored level beyond the catalogue is the top as well.
  tank.unlockPower = 9;
  panel->UpgradePower();
  // The stored 9 is left as it was, not pulled back to 4.
  EXPECT_EQ(tank.unlockPower, 9);
  EXPECT_EQ(tank.unlockEngine, 4);
  EXPECT_EQ(tank.unlockArmor, 4);
  EXPECT_EQ(record.coins, 10000);
  EXPECT_EQ(saves, 0);
}

TEST_F(UpgradePanel, ATankNotOwnedShowsDotsAndCannotBeUpgraded) {
  record.coins = 10000;
  TankItem& tank = record.tankItems[0];
  tank.isPurchased = false;
  tank.unlockPower = 2;
  Select(0);
  for (const Track* t : {&power, &engine, &armor}) {
    EXPECT_EQ(t->price->text, "...");
    EXPECT_FALSE(t->button->interactable);
    EXPECT_FALSE(Shown(t->next));
  }
  // Level and bar are still drawn for an unowned tank: level 2 has damage 40, and 40 + 20 gives
  // the 60 below.
  EXPECT_EQ(power.level->text, "3/5");
  EXPECT_FLOAT_EQ(power.bar->fillAmount, 60.0f / 110);
  panel->UpgradePower();
  panel->UpgradeArmor();
  EXPECT_EQ(tank.unlockPower, 2);
  EXPECT_EQ(tank.unlockArmor, 0);
  EXPECT_EQ(record.coins, 10000);
  // Bought: the prices come at the next change of the tank.
  tank.isPurchased = true;
  ScrollTanks::OnTankChanged();
  EXPECT_EQ(power.price->text, "380");
  EXPECT_TRUE(power.button->interactable);
}

TEST(HangarUpgrades, TheFirstFrameDrawsTheSelectedTankAndATapBuysAStep) {
  TestGame game;
  // The record is filled before the scene loads, because the test expects the first drawing to
  // show these values without a tank-changed event.
  Game_Database& record = RecordAssets::Game();
  record.selectedTank = 0;
  record.coins = 150;
  record.tankItems[0].isPurchased = true;
  record.tankItems[0].unlockPower = 0;
  game.Load("Hangar");
  // Past the entering fade, which catches taps.
  game.RunSeconds(1.5);
  auto* panel = FindInScene<UpgradeTanks>();
  ASSERT_NE(panel, nullptr);
  // Prices come from the shared catalogue here, so expectations are computed from it. The 150
  // coins must cover the first power step.
  const auto& powers = Catalogues::Shared().Tank_DB.tankDataItems[0].tankPowerItems;
  EXPECT_EQ(panel->textPowerPrice->text, std::to_string(powers[1].price));
  EXPECT_EQ(panel->textPowerLevel->text, "1/5");

  int saves = 0;
  GameDataManager::OnSaveData.Add(&saves, [&saves] { ++saves; });
  Tap(game, dynamic_cast<RectTransform*>(panel->buttonPowerUpgrade->transform()));
  // The handler refers to a local variable, so it is removed straight after the tap, before a
  // failing ASSERT could leave the test with it still registered.
  GameDataManager::OnSaveData.Remove(&saves);
  EXPECT_EQ(record.tankItems[0].unlockPower, 1);
  EXPECT_EQ(record.coins, 150.0f - static_cast<float>(powers[1].price));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(panel->textPowerLevel->text, "2/5");
  auto* header = FindInScene<HeaderUI>();
  ASSERT_NE(header, nullptr);
  // The header must follow the purchase too, and show the coins as a whole number.
  EXPECT_EQ(header->textCoins->text, std::to_string(150 - powers[1].price));
}

}  // namespace
