#pragma once
// UpgradeTanks: the hangar's upgrade panel. For the selected tank it shows the power, engine and
// armour tracks: the level as "n/5", a bar for the current value, a bar for the value after the
// next step, the price of that step and the upgrade button. A step is bought for coins; a
// player short of coins gets the not-enough window for coins and nothing is spent.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Button;
class Game_Database;
class Image;
class Text;
struct Tank_Data;
struct TankArmorItem;
struct TankEngineItem;
struct TankItem;
struct TankPowerItem;

class UpgradeTanks : public Component {
 public:
  /// The level texts always count to this, whatever the length of a track.
  static constexpr int LEVELS_SHOWN = 5;

  /// The player record and the tank catalogue (the shared ones unless set otherwise).
  Game_Database* Game_DB = nullptr;
  const Tank_Data* Tank_DB = nullptr;

  /// Price texts; a price text's first child, when it has one, is its coin mark, shown only
  /// with a price.
  Ref<Text> textPowerPrice, textEnginePrice, textArmorPrice;
  Ref<Text> textPowerLevel, textEngineLevel, textArmorLevel;
  Ref<Button> buttonPowerUpgrade, buttonEngineUpgrade, buttonArmorUpgrade;
  /// Filled bars of the current value and of the value after the next step.
  Ref<Image> imagePower, imageEngine, imageArmor;
  Ref<Image> imagePowerNext, imageEngineNext, imageArmorNext;

  /// The three upgrade buttons.
  void UpgradePower();
  void UpgradeEngine();
  void UpgradeArmor();
  /// Redraw one track for the selected tank.
  void UpdatePowerStatus();
  void UpdateEngineStatus();
  void UpdateArmorStatus();

  /// Bar fill (0 to 1) of a catalogue entry.
  static float PowerBar(const TankPowerItem& item);
  static float EngineBar(const TankEngineItem& item);
  static float ArmorBar(const TankArmorItem& item);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct TrackView {
    Text* price;
    Text* level;
    Button* button;
    Image* bar;
    Image* next;
  };
  /// Redraws a track whose entries have the bar values bars and the prices prices.
  void Redraw(const TankItem* tank, int level, const std::vector<float>& bars,
              const std::vector<int>& prices, const char* topText, TrackView view);
  /// Buys the next step of a track; false (nothing spent) at the top, for a tank not owned
  /// or when short of coins.
  bool Upgrade(TankItem* tank, int* level, const std::vector<int>& prices);
  TankItem* SelectedTank() const;
  int SelectedIndex() const;
  void RedrawAll();

  static constexpr float maxPower = 110, maxEngine = 600, maxArmor = 350;
  int powerClick_ = -1, engineClick_ = -1, armorClick_ = -1;
};
