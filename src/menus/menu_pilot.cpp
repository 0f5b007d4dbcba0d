/*
 * Plays the menus by itself, with the deciding kept apart from the doing. Choose, NextPurchase,
 * Strength and their helpers only read the records, while Act and the routines it awaits drive the
 * scene. In the hangar each pass settles the windows, asks NextPurchase for one step, carries it
 * out and plans again from the changed record. A step is checked by comparing the record before
 * and after, and a refused one ends the shopping. The roster must stand on a purchase's tank
 * before Do runs.
 */
#include "menus/menu_pilot.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "menus/booster.h"
#include "menus/buy_tank.h"
#include "menus/hangar_manager.h"
#include "menus/header_ui.h"
#include "menus/location_picker.h"
#include "menus/menu_manager.h"
#include "menus/menu_window.h"
#include "menus/scroll_boosters.h"
#include "menus/scroll_tanks.h"
#include "menus/story_mode_scroll.h"
#include "menus/upgrade_tanks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "state/battle_report.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"
#include "state/shop_database.h"
#include "state/tank_data.h"

namespace {

/// Game seconds between two looks at a window the pilot waits for.
constexpr float POLL_SECONDS = 0.25f;
/// Game seconds a window that opened by itself is waited for at most.
constexpr float SETTLE_LIMIT = 30;
/// Game seconds a closing window is given to raise the next one (the rate-us screen).
constexpr float SETTLE_AFTER = 1;
/// Game seconds a loot-box window is waited for at most.
constexpr float LOOT_BOX_LIMIT = 30;
/// Game seconds the daily present is looked at after its claim.
constexpr float DAILY_SECONDS = 3;
/// Game seconds the roster is given to come to rest on a tank.
constexpr float SELECT_LIMIT = 5;
/// Hangar steps of one visit at most (a record that never runs out of purchases).
constexpr int MAX_STEPS = 400;

// A location without a level list has nothing to win, and closed levels do not count: with levels
// 1 and 2 passed and 3 still closed the answer is false.
bool HasLevelToWin(const Levels_Database& levels, int location) {
  const std::vector<StoryLevel>* list = levels.LevelsOf(location);
  if (!list) return false;
  for (const StoryLevel& level : *list)
    if (level.opened && !level.passed) return true;
  return false;
}

/// The price of a table's next step, or -1 at its top.
template <class Item>
int NextPrice(const std::vector<Item>& items, int level) {
  // The level is the index of the step held, so the next one is level + 1. In a table of four,
  // level 2 gives the price of entry 3 and level 3 gives -1; an empty table or a negative level
  // gives -1 too.
  if (level < 0 || level + 1 >= static_cast<int>(items.size())) return -1;
  return items[static_cast<size_t>(level + 1)].price;
}

// Callers use the same index in the record and in the catalogue, so it must lie inside both lists.
// The pointer goes into the record's own vector and lasts only as long as that is not resized.
const TankItem* TankOf(const Game_Database& game, const Tank_Data& tanks, int i) {
  if (i < 0 || i >= static_cast<int>(game.tankItems.size()) ||
      i >= static_cast<int>(tanks.tankDataItems.size()))
    return nullptr;
  return &game.tankItems[static_cast<size_t>(i)];
}

/// The catalogue index of a wanted booster on a tank, or -1.
int WantedIndex(const TankItem& tank, const char* name) {
  for (size_t j = 0; j < tank.tankBoosters.size(); ++j)
    if (tank.tankBoosters[j].name == name) return static_cast<int>(j);
  return -1;
}

int TotalBoxes(const Game_Database& game) {
  return game.smallLootBoxCount + game.mediumLootBoxCount + game.largeLootBoxCount;
}

// Roots are tried in order and the first hit wins. The result can be null, which every caller
// checks.
template <class T>
T* FindInScene() {
  for (auto& root : Engine::Get().roots())
    if (T* t = root->GetComponentInChildren<T>(true)) return t;
  return nullptr;
}

// Depth first, and an inactive object cuts off its whole branch. An object of the right name
// without a usable button does not end the search: its children and the branches after it are
// still tried.
Button* FindButtonBelow(GameObject* go, const std::string& name) {
  if (!go->activeInHierarchy()) return nullptr;
  if (go->name == name)
    if (auto* button = go->GetComponent<Button>(); button && button->IsInteractable())
      return button;
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (Button* found = FindButtonBelow(t->GetChild(i)->gameObject(), name)) return found;
  return nullptr;
}

// With no battle finished yet the answer is true, so NextPurchase is allowed to save for the next
// tank from the start.
bool LastBattleWon() {
  const auto& finished = BattleReport::Shared().finished;
  return finished.empty() || finished.back().result == BattleReport::Result::Won;
}

/// What the record holds that a purchase changes, to tell a refused one.
struct Snapshot {
  float coins = 0, diamonds = 0;
  // A copy, not a reference: the purchase changes the live list in place, and a reference would
  // compare that list with itself.
  std::vector<TankItem> tanks;
  explicit Snapshot(const Game_Database& game)
      : coins(game.coins), diamonds(game.diamonds), tanks(game.tankItems) {}
  bool Same(const Game_Database& game) const {
    return coins == game.coins && diamonds == game.diamonds && tanks == game.tankItems;
  }
};

}  // namespace

// Each opened location without a level to win overwrites the replay, so after the loop it holds
// the last such one. With nothing playable it keeps level 0, which PickInMainMenu reads as no
// choice.
MenuPilot::Choice MenuPilot::Choose(const Levels_Database& levels) {
  Choice replay;
  for (int location = 0; location < Levels_Database::LOCATION_COUNT; ++location) {
    if (!LocationPicker::IsOpened(levels, location)) continue;
    int level = LocationPicker::FirstLevelToPlay(levels, location);
    if (level <= 0) continue;
    if (HasLevelToWin(levels, location)) return {false, location, level};
    replay = {false, location, level};
  }
  if (levels.arcadeModeOpened) return {true, 0, 0};
  return replay;
}

MenuPilot::Track MenuPilot::CheapestUpgrade(const TankItem& tank, const TankDataItem& data,
                                            float coins) {
  if (!tank.isPurchased) return Track::None;
  const std::pair<Track, int> steps[] = {
      {Track::Power, NextPrice(data.tankPowerItems, tank.unlockPower)},
      {Track::Engine, NextPrice(data.tankEngineItems, tank.unlockEngine)},
      {Track::Armor, NextPrice(data.tankArmorItems, tank.unlockArmor)},
  };
  Track best = Track::None;
  int bestPrice = 0;
  for (auto [track, price] : steps) {
    // A price of -1 marks a track at its top. With 500 coins and prices 300, 200 and 200 the
    // engine wins: it beats 300, and the strict comparison keeps it ahead of the equal armour.
    if (price < 0 || static_cast<float>(price) > coins) continue;
    if (best == Track::None || price < bestPrice) {
      best = track;
      bestPrice = price;
    }
  }
  return best;
}

float MenuPilot::Strength(const Game_Database& game, const Tank_Data& tanks, int i) {
  const TankItem* tank = TankOf(game, tanks, i);
  if (!tank) return 0;
  const TankDataItem& data = tanks.tankDataItems[static_cast<size_t>(i)];
  // The clamp below needs at least one entry; an empty table would give it an upper bound of -1.
  if (data.tankPowerItems.empty() || data.tankArmorItems.empty()) return 0;
  auto at = [](const auto& items, int level) -> const auto& {
    return items[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(items.size()) - 1))];
  };
  const TankPowerItem& power = at(data.tankPowerItems, tank->unlockPower);
  const TankArmorItem& armor = at(data.tankArmorItems, tank->unlockArmor);
  // The double shot is tested first, so it decides when both flags are set.
  float shells = data.isDoubleShot ? 2.0f : data.isTripleShot ? 3.0f : 1.0f;
  // The floor keeps a reload time of zero from dividing by zero. As an example, damage 50, two
  // shells, reload 2 and health 100 give 50 * 2 / 2 * 100 = 5000.
  float reload = std::max(power.gunReloadTime, 0.01f);
  return power.gunDamage * shells / reload * armor.health;
}

int MenuPilot::StrongestOwned(const Game_Database& game, const Tank_Data& tanks) {
  int best = -1;
  // Starts below zero so that an owned tank of strength 0 can still be picked. Strengths 10, 30
  // and 30 give index 2, because an equal later tank replaces the earlier one.
  float bestStrength = -1;
  for (int i = 0; i < static_cast<int>(game.tankItems.size()); ++i) {
    const TankItem* tank = TankOf(game, tanks, i);
    if (!tank || !tank->isPurchased) continue;
    float s = Strength(game, tanks, i);
    if (s >= bestStrength) {
      best = i;
      bestStrength = s;
    }
  }
  return best;
}

// The index is checked against the record only; NextPurchase passes it through TankOf, which turns
// one beyond the catalogue into null.
int MenuPilot::NewestOwned(const Game_Database& game) {
  for (int i = static_cast<int>(game.tankItems.size()) - 1; i >= 0; --i)
    if (game.tankItems[static_cast<size_t>(i)].isPurchased) return i;
  return -1;
}

// The order of the returns is the order of priority, and one step comes back per call. The caller
// must apply it and ask again, since prices, balances and the saving rule all shift with each
// purchase.
MenuPilot::Purchase MenuPilot::NextPurchase(const Game_Database& game, const Tank_Data& tanks,
                                            bool lastBattleWon, bool shopOpen) {
  using Kind = Purchase::Kind;
  const float coins = game.coins, diamonds = game.diamonds;
  // 3: the next tank.
  int next = -1;
  // Stops at the first tank not owned, so a later one is not considered even if it is cheaper.
  for (int i = 0; i < static_cast<int>(tanks.tankDataItems.size()); ++i) {
    const TankItem* tank = TankOf(game, tanks, i);
    if (tank && !tank->isPurchased) {
      next = i;
      break;
    }
  }
  const TankDataItem* nextData =
      next >= 0 ? &tanks.tankDataItems[static_cast<size_t>(next)] : nullptr;
  bool nextOpened = next >= 0 && game.tankItems[static_cast<size_t>(next)].isOpened;
  if (nextData) {
    // Opening asks for the coins as well, so diamonds are not spent on a tank that could not be
    // bought next. With an opening price of 20 and a price of 5000, 20 diamonds and 4999 coins
    // give neither step.
    float buy = static_cast<float>(nextData->buyPrice);
    if (nextOpened && coins >= buy) return {Kind::BuyTank, next};
    if (!nextOpened && diamonds >= static_cast<float>(nextData->openPrice) && coins >= buy)
      return {Kind::OpenTank, next};
  }
  int target = NewestOwned(game);
  const TankItem* tank = TankOf(game, tanks, target);
  // Asks whether a step exists, not whether the coins pay for it.
  bool tracksLeft = false;
  if (tank) {
    const TankDataItem& data = tanks.tankDataItems[static_cast<size_t>(target)];
    tracksLeft = NextPrice(data.tankPowerItems, tank->unlockPower) >= 0 ||
                 NextPrice(data.tankEngineItems, tank->unlockEngine) >= 0 ||
                 NextPrice(data.tankArmorItems, tank->unlockArmor) >= 0;
  }
  // 4: saving for it, and the diamonds that would open it kept aside.
  bool saving = nextData && (lastBattleWon || !tracksLeft) &&
                (nextOpened || diamonds >= static_cast<float>(nextData->openPrice));
  // With 50 diamonds and an opening price of 30, saving leaves 20 to spare, so a booster at 25 has
  // to wait. With only 10 diamonds a closed tank is not saved for, and all 10 are spare.
  float reserve = saving && !nextOpened ? static_cast<float>(nextData->openPrice) : 0;
  float spare = diamonds - reserve;

  // 5: the boosters the battle pilot uses.
  int wantedPrice = -1;  // coins of the purchase wanted, for the shop
  Purchase cheapest;
  int cheapestPrice = -1;
  // Keeps the first of equal prices, so the order of the calls matters: booster levels are offered
  // before the tank's tracks, and those in the order power, engine, armour.
  auto consider = [&](Purchase p, int price) {
    if (price < 0) return;
    if (cheapestPrice < 0 || price < cheapestPrice) {
      cheapest = p;
      cheapestPrice = price;
    }
  };
  if (tank) {
    const TankDataItem& data = tanks.tankDataItems[static_cast<size_t>(target)];
    for (const char* name : WANTED_BOOSTERS) {
      int j = WantedIndex(*tank, name);
      // The position in the tank's booster list is used in the catalogue's list too, so it is
      // checked against that one as well.
      if (j < 0 || j >= static_cast<int>(data.tankBoosterDatas.size())) continue;
      const TankBooster& booster = tank->tankBoosters[static_cast<size_t>(j)];
      const TankBoosterData& sold = data.tankBoosterDatas[static_cast<size_t>(j)];
      if (!booster.isPurchased) {
        // Boosters cost diamonds, so one is bought ahead of any coin upgrade and even while
        // saving. One that is too dear is passed over, and the next wanted booster still gets its
        // chance.
        if (spare >= static_cast<float>(sold.price)) return {Kind::BuyBooster, target, j};
        continue;
      }
      consider({Kind::UpgradeBooster, target, j},
               NextPrice(sold.upgradeBoosters, std::max(booster.upgradeLVL, 0)));
    }
    consider({Kind::UpgradeTank, target, -1, Track::Power},
             NextPrice(data.tankPowerItems, tank->unlockPower));
    consider({Kind::UpgradeTank, target, -1, Track::Engine},
             NextPrice(data.tankEngineItems, tank->unlockEngine));
    consider({Kind::UpgradeTank, target, -1, Track::Armor},
             NextPrice(data.tankArmorItems, tank->unlockArmor));
  }
  // With a cheapest step of 300 and 250 coins nothing is returned here, but 300 becomes the price
  // the shop is asked to help with. If neither branch sets a price it stays -1 and the shop is
  // skipped.
  if (!saving && cheapestPrice >= 0) {
    // 6: the cheapest step.
    if (coins >= static_cast<float>(cheapestPrice)) return cheapest;
    wantedPrice = cheapestPrice;
  } else if (nextData) {
    // Saving, or nothing left to upgrade: the next tank.
    wantedPrice = nextData->buyPrice;
  }
  // 7: the shop's largest pack the spare diamonds pay for.
  if (shopOpen && wantedPrice >= 0 && coins < static_cast<float>(wantedPrice)) {
    const std::vector<ShopCoinsItem>& packs = Catalogues::Shared().Shop_DB.coinPacks;
    // Walks from the last pack down, which relies on the catalogue listing them by rising price.
    // With packs at 10, 50 and 100 diamonds and 60 to spare, pack 3 fails and pack 2 is taken.
    for (int k = static_cast<int>(packs.size()); k >= 1; --k)
      if (spare >= static_cast<float>(packs[static_cast<size_t>(k - 1)].Diamonds)) {
        Purchase p;
        p.kind = Kind::Shop;
        p.pack = k;
        return p;
      }
  }
  return {};
}

Button* MenuPilot::FindButton(const std::string& name) {
  for (auto& root : Engine::Get().roots())
    if (Button* b = FindButtonBelow(root.get(), name)) return b;
  return nullptr;
}

// True means only that a button was pressed, not that the press achieved anything; BuyCoins looks
// at the coins for that.
bool MenuPilot::PressButton(const std::string& name) {
  Button* button = FindButton(name);
  if (!button) return false;
  Log::Info("MenuPilot: pressed ", name);
  button->Press();
  return true;
}

// Fills only the pointers still null, so records set beforehand are kept.
void MenuPilot::Awake() {
  if (!Levels_DB) Levels_DB = &RecordAssets::Levels();
  if (!Game_DB) Game_DB = &RecordAssets::Game();
}

void MenuPilot::Start() {
  StartRoutine(Act());
}

void MenuPilot::OnDestroy() {
  // A pilot destroyed in the middle of an action still announces its end, or listeners would go on
  // booking changes under the old source.
  if (named_) OnActing(std::string());
}

void MenuPilot::Name(const char* source) {
  named_ = *source != 0;
  OnActing(std::string(source));
}

Routine MenuPilot::Act() {
  co_await WaitForSeconds(THINK_SECONDS);
  // Windows are settled before anything is chosen, and the choice is then made from the controller
  // found on this same object.
  co_await StartRoutine(SettleWindows());
  if (GetComponent<MenuManager>()) PickInMainMenu();
  if (GetComponent<HangarManager>()) {
    // Play has to wait for the whole visit, whose last act is to select the tank for the battle.
    co_await StartRoutine(ShopInHangar());
    PlayInHangar();
  }
}

Routine MenuPilot::SettleWindows() {
  float waited = 0, quiet = 0;
  bool sawWindow = false;
  while (waited < SETTLE_LIMIT) {
    // The second button is tried only if the first was not there, so one look closes at most one
    // window.
    bool closed = PressButton("Rate Us Close") || PressButton("Not Enough Close");
    GlobalManager* global = GlobalManager::Instance.get();
    bool busy = global && (global->isLevelUpWindowOpened || global->isLootBoxWindowOpened);
    if (closed || busy) {
      sawWindow = true;
      // Any window restarts the quiet count. After the last one, four quiet looks of 0.25 bring it
      // to 1 and the fifth returns; if no window was seen at all, the first look returns at once.
      quiet = 0;
    } else if (!sawWindow || quiet >= SETTLE_AFTER) {
      co_return;
    } else {
      quiet += POLL_SECONDS;
    }
    co_await WaitForSeconds(POLL_SECONDS);
    waited += POLL_SECONDS;
  }
  // Only a warning: the caller carries on after the time limit.
  Log::Warning("MenuPilot: a window stayed open");
}

Routine MenuPilot::ShopInHangar() {
  if (!Game_DB) co_return;
  const Tank_Data& tanks = Catalogues::Shared().Tank_DB;
  // 1: the daily present.
  if (FindButton("Claim Today")) {
    // The source is named before the press, so a listener already knows it when the present is
    // paid.
    Name("daily");
    PressButton("Claim Today");
    co_await WaitForSeconds(DAILY_SECONDS);
    Name("");
    co_await StartRoutine(SettleWindows());
  }
  // 2: the loot boxes.
  co_await StartRoutine(OpenLootBoxes());
  // 3 to 7, a step at a time.
  for (int step = 0; step < MAX_STEPS; ++step) {
    co_await StartRoutine(SettleWindows());
    // Planned afresh on every pass, so the purchase just made and a shop found not to sell are
    // both taken into account.
    Purchase p = NextPurchase(*Game_DB, tanks, LastBattleWon(), shopSellsCoins_);
    if (p.kind == Purchase::Kind::None) break;
    if (p.kind == Purchase::Kind::Shop) {
      co_await StartRoutine(BuyCoins(p.pack));
      // Planning again does not loop on the shop: either the coins rose or BuyCoins has cleared
      // shopSellsCoins_.
      continue;
    }
    if (p.tank != Game_DB->selectedTank) {
      co_await StartRoutine(SelectTank(p.tank));
      // The upgrade calls take no tank index, so if the roster did not arrive the visit's
      // purchases end here rather than go to another tank.
      if (p.tank != Game_DB->selectedTank) break;
    }
    Snapshot before(*Game_DB);
    // Do answers true once it has made its call, even if the game turned it down, so the unchanged
    // record is what reveals a refusal.
    if (!Do(p) || before.Same(*Game_DB)) {
      Log::Warning("MenuPilot: a purchase was refused (kind ", static_cast<int>(p.kind), ")");
      Name("");
      break;
    }
    co_await WaitForSeconds(UPGRADE_SECONDS);
    Name("");
  }
  if (ScrollBoosters* window = FindInScene<ScrollBoosters>(); window && window->windowOpen())
    window->Close();
  // The boosters owned into the cells of the tank invested in, then the battle's tank.
  int newest = NewestOwned(*Game_DB);
  // Carry does nothing unless its tank is selected, so the newest comes first. The strongest is
  // selected last, so that it is the one standing when Play is pressed.
  if (newest >= 0) {
    co_await StartRoutine(SelectTank(newest));
    co_await StartRoutine(Carry(newest));
  }
  int strongest = StrongestOwned(*Game_DB, tanks);
  if (strongest >= 0) co_await StartRoutine(SelectTank(strongest));
}

Routine MenuPilot::OpenLootBoxes() {
  auto* header = FindInScene<HeaderUI>();
  if (!header) co_return;
  while (TotalBoxes(*Game_DB) > 0) {
    co_await StartRoutine(SettleWindows());
    Name("loot box");
    header->OpenLootBox();
    if (!header->lootBoxWindowOpen()) {
      // No window opens boxes here: the stand-in says so, and the boxes stay for later.
      if (MenuWindow* standIn = header->lootBoxesStandIn.get(); standIn && standIn->IsOpen())
        standIn->Close();
      Name("");
      co_return;
    }
    float waited = 0;
    // The window is left to close by itself. If it is still open at the limit the routine gives
    // up, so that it does not open another box on top.
    while (header->lootBoxWindowOpen() && waited < LOOT_BOX_LIMIT) {
      co_await WaitForSeconds(POLL_SECONDS);
      waited += POLL_SECONDS;
    }
    Name("");
    if (header->lootBoxWindowOpen()) {
      Log::Warning("MenuPilot: a loot-box window stayed open");
      co_return;
    }
  }
}

Routine MenuPilot::SelectTank(int tank) {
  auto* roster = FindInScene<ScrollTanks>();
  if (!roster || tank < 0 || Game_DB->selectedTank == tank) co_return;
  // The booster window shows the boosters of the tank it was opened for.
  if (ScrollBoosters* window = FindInScene<ScrollBoosters>(); window && window->windowOpen())
    window->Close();
  float waited = 0;
  // Moves at most one place per look, and once posIndex is right just waits for selectedTank to
  // follow. Five seconds at 0.25 allow 20 looks, so from place 1 to place 4 takes at least three
  // of them.
  while (Game_DB->selectedTank != tank && waited < SELECT_LIMIT) {
    if (roster->posIndex < tank)
      roster->next();
    else if (roster->posIndex > tank)
      roster->previous();
    co_await WaitForSeconds(POLL_SECONDS);
    waited += POLL_SECONDS;
  }
  if (Game_DB->selectedTank != tank) Log::Warning("MenuPilot: the roster did not reach ", tank);
}

Routine MenuPilot::Carry(int tank) {
  if (Game_DB->selectedTank != tank) co_return;
  TankItem& item = Game_DB->tankItems[static_cast<size_t>(tank)];
  // Collected before the window opens, so nothing opens when the cells are already right. If only
  // Shield is owned and missing from its place, the list holds just cell 1, and the other cells
  // stay as they are.
  std::vector<std::pair<int, int>> moves;  // (cell, booster)
  for (int cell = 0; cell < static_cast<int>(std::size(WANTED_BOOSTERS)); ++cell) {
    const char* name = WANTED_BOOSTERS[cell];
    int j = WantedIndex(item, name);
    if (j < 0 || !item.tankBoosters[static_cast<size_t>(j)].isPurchased) continue;
    if (item.selectedBooster[static_cast<size_t>(cell)] != name) moves.push_back({cell, j});
  }
  if (moves.empty()) co_return;
  auto* cells = FindInScene<Booster>();
  auto* window = FindInScene<ScrollBoosters>();
  if (!cells || !window) co_return;
  cells->OpenBoosterWindow();
  co_await WaitForSeconds(UPGRADE_SECONDS);
  for (auto [cell, j] : moves) {
    // ChooseCellBooster is given only the cell, so the booster has to be scrolled to and chosen
    // first.
    window->ScrollSelectBooster(j);
    window->ChooseBooster();
    window->ChooseCellBooster(cell);
    Log::Info("MenuPilot: booster ", j, " into cell ", cell, " of tank ", tank);
    co_await WaitForSeconds(UPGRADE_SECONDS);
  }
  window->Close();
}

Routine MenuPilot::BuyCoins(int pack) {
  auto* header = FindInScene<HeaderUI>();
  if (!header) {
    // Cleared here as well, or the same shop step would be planned again until MAX_STEPS ran out.
    // Nothing sets it back for the life of this component.
    shopSellsCoins_ = false;
    co_return;
  }
  Name("shop");
  header->OpenShopCoins();
  co_await WaitForSeconds(UPGRADE_SECONDS);
  float before = Game_DB->coins;
  // The coins are compared straight after the press, so a pack counts as sold only if it credits
  // them at once.
  if (!PressButton("Buy Pack " + std::to_string(pack)) || Game_DB->coins <= before) {
    Log::Info("MenuPilot: the shop sells no coins here");
    shopSellsCoins_ = false;
  }
  co_await WaitForSeconds(UPGRADE_SECONDS);
  if (!PressButton("Shop Close"))
    if (MenuWindow* shop = header->shop.get(); shop && shop->IsOpen()) shop->Close();
  co_await WaitForSeconds(UPGRADE_SECONDS);
  Name("");
}

// False means a needed component is missing or the kind is not handled here. Each case names its
// source before the call that spends, so listeners hear it before the record changes.
bool MenuPilot::Do(const Purchase& p) {
  using Kind = Purchase::Kind;
  switch (p.kind) {
    case Kind::OpenTank:
    case Kind::BuyTank: {
      auto* panel = FindInScene<BuyTank>();
      if (!panel) return false;
      Name("tank");
      Log::Info("MenuPilot: ", p.kind == Kind::OpenTank ? "opens" : "buys", " tank ", p.tank);
      // The panel's button: it opens a closed tank and buys an open one.
      panel->OpenOrBuyTank();
      return true;
    }
    case Kind::BuyBooster:
    case Kind::UpgradeBooster: {
      auto* cells = FindInScene<Booster>();
      auto* window = FindInScene<ScrollBoosters>();
      if (!cells || !window) return false;
      if (!window->windowOpen()) cells->OpenBoosterWindow();
      // Buying and upgrading take no index and follow this selection.
      window->ScrollSelectBooster(p.booster);
      Name("booster");
      Log::Info("MenuPilot: ", p.kind == Kind::BuyBooster ? "buys" : "upgrades", " booster ",
                p.booster, " of tank ", p.tank);
      if (p.kind == Kind::BuyBooster)
        window->BuyBooster();
      else
        window->UpgradeBooster();
      return true;
    }
    case Kind::UpgradeTank: {
      auto* upgrades = FindInScene<UpgradeTanks>();
      if (!upgrades) return false;
      if (ScrollBoosters* window = FindInScene<ScrollBoosters>(); window && window->windowOpen())
        window->Close();
      Name("upgrade");
      Log::Info("MenuPilot: upgrades track ", static_cast<int>(p.track), " of tank ", p.tank);
      if (p.track == Track::Power) upgrades->UpgradePower();
      if (p.track == Track::Engine) upgrades->UpgradeEngine();
      if (p.track == Track::Armor) upgrades->UpgradeArmor();
      return true;
    }
    case Kind::None:
    case Kind::Shop:
      break;
  }
  return false;
}

void MenuPilot::PickInMainMenu() {
  auto* map = GetComponent<StoryModeScroll>();
  if (!map || !Levels_DB) {
    Log::Warning("MenuPilot: the main menu has no story map");
    return;
  }
  Choice choice = Choose(*Levels_DB);
  // Tested before the level, because an arcade choice carries level 0.
  if (choice.arcade) {
    Log::Info("MenuPilot: the arcade mode");
    map->SelectArcadeMode();
  } else if (choice.level > 0) {
    Log::Info("MenuPilot: story location ", choice.location, " level ", choice.level);
    // The buttons' road: the story mode, the location, then its level.
    map->SelectStoryMode();
    map->LocationButtons(choice.location);
    map->SelectLevel(choice.level);
  } else {
    Log::Warning("MenuPilot: no level is opened; staying in the main menu");
  }
}

void MenuPilot::PlayInHangar() {
  auto* hangar = GetComponent<HangarManager>();
  // Used without a null check, since Act calls this only after finding the component.
  hangar->ButtonPlay();
  // The pending operation is taken as the sign that Play was accepted.
  if (!hangar->asyncOperation) Log::Warning("MenuPilot: Play was refused; staying in the hangar");
}
