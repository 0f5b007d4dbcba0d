#include "battle/enemy_tank_controller.h"

#include "battle/destroy_tank.h"
#include "battle/game_manager_cs.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void EnemyTankController::Damage(float damage) {
  if (health <= 0) return;
  health -= damage;
  if (health > 0) return;
  Vector3 position = transform()->position();
  GameManagerCS::OnEnemyTankDied(position, indexEnemy);
  if (GameManagerCS* manager = GameManagerCS::Instance.get()) manager->enemyCount -= 1;
  auto* wreck = gameObject()->AddComponent<DestroyTank>();
  wreck->Died(tankName, position, wheels, hingeWheels);
  Destroy(this);
}
