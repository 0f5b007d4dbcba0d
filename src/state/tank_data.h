#pragma once
// The player's tanks as authored (assets/catalogues/tanks.json): prices, battle stats, the
// upgrade tables and the booster prices of each tank. Read-only at run time.
//
// Parallel arrays: entry i of Tank_Data.tankDataItems is the tank whose player state is entry i
// of Game_Database.tankItems; entry j of TankDataItem.tankBoosterDatas is booster j of
// Booster_Database.boosterItems. Upgrade levels index the per-level tables.

#include <string>
#include <vector>

/// Number of entries in every upgrade table: the upgrade screens show "level/5".
inline constexpr int TANK_UPGRADE_LEVELS = 5;

/// Power level. Entry 0 is the base; entry n's price is the coins from level n-1 to n.
struct TankPowerItem {
  int price = 0;
  float gunDamage = 0;          ///< health taken by one shell
  float gunReloadTime = 0;      ///< seconds between shots
  float gunScatterPercent = 0;  ///< accuracy 0..100; half-angle |p*10/100 - 10| degrees
};

/// Engine level.
struct TankEngineItem {
  int price = 0;
  float maxSpeed = 0;   ///< top wheel speed before division by the wheel diameter
  float timeAccel = 0;  ///< seconds from rest to top speed
  float timeDecel = 0;  ///< seconds from top speed to rest
};

/// Armour level.
struct TankArmorItem {
  int price = 0;
  float health = 0;  ///< the tank's maximum health
};

/// One booster level of a tank: the coins that raise TankBooster.upgradeLVL from n-1 to n.
struct UpgradeBooster {
  int price = 0;
};

/// A booster as sold for one tank.
struct TankBoosterData {
  std::string name;  ///< label; equals Booster_Database.boosterItems[j].name
  int price = 0;     ///< diamonds to buy the booster for this tank
  std::vector<UpgradeBooster> upgradeBoosters;
};

/// How the tank looks, for whoever assembles its templates and hangar model.
struct TankLook {
  std::string scheme;          ///< colour scheme name ("olive", "arctic")
  std::string primaryColor;    ///< "#rrggbb", hull
  std::string secondaryColor;  ///< "#rrggbb", turret and trim
  std::string accentColor;     ///< "#rrggbb", markings
  std::string hullStyle;       ///< one of TankLook::HullStyles()
  int barrelCount = 1;         ///< 2 for a double shot, 3 for a triple shot
  std::string artSet;          ///< folder of its pictures under art/tanks/player/

  static const std::vector<std::string>& HullStyles();
};

struct TankDataItem {
  std::string name;
  int openPrice = 0;               ///< diamonds to open the tank
  int buyPrice = 0;                ///< coins to buy it once opened
  int levelOpen = 1;               ///< player level at which it opens by itself
  std::string tankTemplate;        ///< battle tank template ("tank/scout")
  std::string hangarTankTemplate;  ///< hangar display template ("hangar/scout")
  std::string localizeTankName;    ///< string table key of the shown name
  float moveTorque = 0;            ///< hull torque while accelerating
  float fireTorque = 0;            ///< recoil: angular impulse per shot
  float gunUpAng = 0;              ///< degrees, highest elevation
  float gunDownAng = 0;            ///< degrees, lowest depression as a positive number
  float gunAngSpeed = 0;           ///< degrees per second
  float bulletSpeed = 0;           ///< launch impulse of the shells
  bool isDoubleShot = false;
  bool isTripleShot = false;                    ///< only consulted when isDoubleShot is false
  std::vector<TankPowerItem> tankPowerItems;    ///< by TankItem.unlockPower
  std::vector<TankEngineItem> tankEngineItems;  ///< by TankItem.unlockEngine
  std::vector<TankArmorItem> tankArmorItems;    ///< by TankItem.unlockArmor
  std::vector<TankBoosterData> tankBoosterDatas;
  TankLook look;
};

struct Tank_Data {
  std::vector<TankDataItem> tankDataItems;

  /// Reads and checks the text of tanks.json. Returns "" when it is good; otherwise the first
  /// fault as "<file>: <field>: <what>" and *out is left as it was. Checks that need the other
  /// catalogues (boosters, player levels) are made by Catalogues.
  static std::string Parse(const std::string& text, const std::string& file, Tank_Data* out);
};
