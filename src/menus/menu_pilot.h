#pragma once
// The computer player in the menus: a whole-game player that goes from battle to battle through
// the real menus. Each choice comes THINK_SECONDS after the scene starts and goes through the
// calls the buttons make (or presses the buttons themselves), so the scene's fades, waits and
// refusals all apply. It sits beside the scene's controller (MenuManager or HangarManager) and
// does nothing elsewhere. Its choices depend on the records alone, so a seed replays a run.
//
// The policy, in the order it runs:
//  In any menu, first: a window that opened by itself is waited out (the level-up window) or
//    closed (the rate-us screen: "Rate Us Close"; the not-enough window: "Not Enough Close").
//  Main menu: the first opened story level not yet passed, in location order; the arcade mode
//    once every opened level is won and the arcade is open (see Choose).
//  Hangar, one step at a time until none applies (see NextPurchase):
//   1. the daily present is claimed when "Claim Today" shows;
//   2. loot boxes are opened from the header while any are held, one at a time, each window
//      waited out;
//   3. the next tank (the first of the catalogue not owned) is bought when it is opened and the
//      coins pay for it; a closed one is opened first when the diamonds pay for opening it and
//      the coins for buying it;
//   4. coins are saved for the next tank while it is opened (or the diamonds held would open
//      it), and the diamonds that open it are kept aside, when the last battle was won or the
//      newest tank's power, engine and armour are all at their top; after a defeat with track
//      steps left the tank waits and the upgrades come first;
//   5. the newest owned tank is the one invested in: the three boosters the battle pilot uses
//      (Repair Kit, Shield, Air Strike) are bought for it when the spare diamonds allow and put
//      into its cells, in that order;
//   6. unless saving, the cheapest step first among that tank's power, engine and armour and
//      its owned wanted boosters' levels, while the coins last;
//   7. short of coins for the purchase wanted (the next tank while saving, else the cheapest
//      step) and holding the spare diamonds for the shop's cheapest coin pack: the shop's coin
//      page, the largest pack they pay for ("Buy Pack N", the shop catalogue's pack N);
//  then the strongest owned tank (fire power times health at its levels) is chosen and Play
//  pressed.
// Before each of its actions the pilot names its source on OnActing ("daily", "loot box",
// "tank", "booster", "upgrade", "shop"; "" once it is done), so whoever keeps the books can tell
// a purchase from a reward.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

class Button;
class Game_Database;
class Levels_Database;
struct Tank_Data;
struct TankDataItem;
struct TankItem;

class MenuPilot : public Component {
 public:
  /// The source of what the pilot is about to do, "" when it has done it.
  static inline Event<std::string> OnActing;

  /// Game seconds from the scene's start to the choice: past the entering fade, about as long
  /// as a player takes to look.
  static constexpr float THINK_SECONDS = 1.5f;

  /// What the main menu leads to.
  struct Choice {
    bool arcade = false;
    /// Story only: the location (0 Field .. 4 Mountain) and its 1-based level; 0 when nothing
    /// can be played at all.
    int location = 0;
    int level = 0;
  };

  /// The first opened location, in map order, with an opened level not yet passed, and that
  /// level. Every opened level passed: the arcade mode if it is open, else the last opened
  /// level of the last opened location, played again.
  static Choice Choose(const Levels_Database& levels);

  /// An upgrade track of a tank.
  enum class Track { None, Power, Engine, Armor };
  /// The track whose next step is the cheapest of the three that coins can pay for (the first
  /// of power, engine, armour on equal prices); None for a tank not owned or with nothing
  /// affordable.
  static Track CheapestUpgrade(const TankItem& tank, const TankDataItem& data, float coins);
  /// Game seconds between two purchases, so each step is seen and heard.
  static constexpr float UPGRADE_SECONDS = 0.4f;

  /// The boosters bought and carried, in cell order: the ones the battle pilot uses.
  static constexpr const char* WANTED_BOOSTERS[] = {"Repair Kit", "Shield", "Air Strike"};

  /// One step of the hangar policy.
  struct Purchase {
    enum class Kind { None, OpenTank, BuyTank, BuyBooster, UpgradeBooster, UpgradeTank, Shop };
    Kind kind = Kind::None;
    /// The tank it is for (every kind but None and Shop).
    int tank = -1;
    /// BuyBooster, UpgradeBooster: index into the tank's boosters (catalogue order).
    int booster = -1;
    /// UpgradeTank: the track.
    Track track = Track::None;
    /// Shop: the pack, 1-based.
    int pack = 0;
  };
  /// The hangar policy's next step for this record (steps 3 to 7 of the policy above).
  /// lastBattleWon tells the saving rule; shopOpen that the shop sells coins.
  static Purchase NextPurchase(const Game_Database& game, const Tank_Data& tanks,
                               bool lastBattleWon, bool shopOpen);
  /// Fire power (damage times shells per shot over the reload) times health at the tank's
  /// upgrade levels; 0 for an index outside the catalogue or the record.
  static float Strength(const Game_Database& game, const Tank_Data& tanks, int tank);
  /// The owned tank of the highest Strength (the later one on a tie); -1 with none.
  static int StrongestOwned(const Game_Database& game, const Tank_Data& tanks);
  /// The last owned tank of the catalogue; -1 with none.
  static int NewestOwned(const Game_Database& game);

  /// The active, interactable button of this name in the scene, or null.
  static Button* FindButton(const std::string& name);
  /// Clicks that button as a tap does; false when it is not there.
  static bool PressButton(const std::string& name);

  /// The level records (the shared live ones unless set otherwise).
  Levels_Database* Levels_DB = nullptr;
  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine Act();
  /// Waits out or closes the windows a menu opens by itself.
  Routine SettleWindows();
  void PickInMainMenu();
  Routine ShopInHangar();
  Routine OpenLootBoxes();
  /// Moves the roster to a tank and waits until it is the selected one; false on a timeout.
  Routine SelectTank(int tank);
  Routine Carry(int tank);
  Routine BuyCoins(int pack);
  bool Do(const Purchase& purchase);
  void PlayInHangar();
  void Name(const char* source);

  bool shopSellsCoins_ = true;
  bool named_ = false;
};
