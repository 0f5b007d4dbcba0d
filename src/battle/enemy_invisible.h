#pragma once
// Watches one renderer of an enemy tank (two levels below the tank's root) and tells the tank's
// driving controller when it comes into and leaves the camera's view.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/uncopied.h"

class EnemyTankController;

class EnemyInvisible : public Cloneable<EnemyInvisible> {
 public:
  /// The controller two levels up (found when the watcher is created), or null.
  EnemyTankController* Tank();

  void Awake() override;
  void OnBecameVisible() override;
  /// Passed on only while the battle still has a player tank.
  void OnBecameInvisible() override;

 private:
  // A copy looks up its own tank.
  Uncopied<Ref<EnemyTankController>> tank_;
};
