#pragma once
// Enemy tank templates, one per enemy of the catalogue, named by its enemyTemplate
// ("enemy/enemy_tank_1"): the same assembly as the player's tanks, mirrored to face left,
// tagged "Enemy Main" on the "Enemy" layer, carrying an EnemyTankController (driving and health
// from the catalogue) and an EnemyGunController for each gun, with their parts wired.

struct EnemyCharacteristic;
struct TankArt;
class GameObject;

/// Registers a template for each enemy of the shared enemy catalogue. An enemy whose art set
/// is missing from the art index is logged and left out.
void RegisterEnemyTankTemplates();

/// Builds the enemy of catalogue index indexEnemy (under construction, at the origin).
GameObject* BuildEnemyTank(const EnemyCharacteristic& enemy, int indexEnemy, const TankArt& art);
