#pragma once
// The enemy tank types as authored (assets/catalogues/enemies.json). Read-only at run time.
//
// Two ways in, which must agree: by index (the spawn points' IndexEnemy value; the battle
// controller pays coins and experience by it) and by name (each enemy's driving and gun parts
// carry their tank name and look it up when they start). The loader therefore requires entry i
// to carry the name of IndexEnemy value i.

#include <cstdint>
#include <string>
#include <vector>

/// The enemy catalogue's index, as spawn points store it.
enum class IndexEnemy : std::int32_t {
  EnemyTank1 = 0,
  EnemyTank2 = 1,
  EnemyTank3 = 2,
  EnemyTank4 = 3,
  EnemyTank5 = 4,
  EnemyTank6 = 5,
  EnemyTank7 = 6,
  EnemyTank8 = 7,
  EnemyTank9 = 8,
  EnemyTank10 = 9,
  BossTank1 = 10,
  BossTank2 = 11,
  EnemyTank1Sand = 12,
  EnemyTank3Sand = 13,
  EnemyTank2Snow = 14,
  EnemyTank10Snow = 15,
  EnemyTank1Jungle = 16,
  EnemyTank4Jungle = 17,
  EnemyTank9Jungle = 18,
  EnemyTank1Mountain = 19,
  EnemyTank6Mountain = 20,
  EnemyTank10Mountain = 21,
  BossTank1Sand = 22,
  BossTank2Sand = 23,
  BossTank2Snow = 24,
  BossTank1Jungle = 25,
  BossTank2Mountain = 26,
  EnemyTankPvp1 = 27,
};

/// Number of IndexEnemy values; the catalogue holds one entry for each.
inline constexpr int ENEMY_TYPE_COUNT = 28;
/// The arcade mode draws its enemies from the types 0 to ARCADE_ENEMY_TYPES - 1.
inline constexpr int ARCADE_ENEMY_TYPES = 7;

/// The tank name that belongs to an index: "Enemy Tank 6", "Enemy Tank 10 Snow", "Boss Tank 1".
/// Empty for a value outside the enumeration.
std::string EnemyTankName(IndexEnemy index);
/// The enumerator's own name ("EnemyTank10Snow"); empty outside the enumeration.
std::string IndexEnemyName(IndexEnemy index);

/// How the enemy looks, for whoever assembles its template.
struct EnemyLook {
  std::string scheme;          ///< colour scheme name ("sand", "snow")
  std::string primaryColor;    ///< "#rrggbb"
  std::string secondaryColor;  ///< "#rrggbb"
  std::string accentColor;     ///< "#rrggbb"
  std::string hullStyle;       ///< one of TankLook::HullStyles()
  int barrelCount = 1;         ///< barrels on each gun: 2 double shot, 3 triple shot
  int gunCount = 1;            ///< gun parts on the hull; 2 only for the two "Enemy Tank 10" kinds
  std::string artSet;          ///< folder of its pictures under art/tanks/enemy/
};

struct EnemyCharacteristic {
  std::string name;    ///< lookup key; "Enemy Tank 6", "Enemy Tank 10", "Enemy Tank 10 Snow" also
                       ///< switch special behaviour in battle
  float maxSpeed = 0;  ///< top wheel speed before division by the wheel diameter
  float timeAcceleration = 0;   ///< s, rest to top speed
  float timeDeceleration = 0;   ///< s, top speed to rest
  float health = 0;             ///< maximum health
  float damage = 0;             ///< damage of one shell
  float moveTorque = 0;         ///< hull torque while accelerating
  float fireTorque = 0;         ///< recoil impulse per shot
  float gunUpAng = 0;           ///< degrees
  float gunDownAng = 0;         ///< degrees, as a positive number
  float gunAngSpeed = 0;        ///< degrees per second
  float timeReload = 0;         ///< s, base time between shots
  float gunScatterPercent = 0;  ///< accuracy 0..100, same rule as the player's
  float bulletSpeed = 0;        ///< launch impulse; also the speed its aim computes the arc with
  float shootDelay = 0;         ///< kept for the data's sake; the battle does not read it
  bool isDoubleShoot = false;
  bool isTripleShot = false;
  std::string enemyTemplate;  ///< "enemy/enemy_tank_6"
  int coins = 0;              ///< mean coin reward
  int experience = 0;
  EnemyLook look;

  /// Bosses are the "Boss Tank ..." kinds.
  bool IsBoss() const;
};

struct Enemy_Database {
  std::vector<EnemyCharacteristic> enemyTanks;

  /// First entry with this name (the driving part's lookup); -1 when none.
  int FirstIndexOf(const std::string& name) const;
  /// Last entry with this name (the gun part's lookup); -1 when none.
  int LastIndexOf(const std::string& name) const;

  /// Reads and checks the text of enemies.json: one entry per IndexEnemy value, in order and
  /// named for it. "" when good; else "<file>: <field>: <what>" and *out is left as it was.
  static std::string Parse(const std::string& text, const std::string& file, Enemy_Database* out);
};
