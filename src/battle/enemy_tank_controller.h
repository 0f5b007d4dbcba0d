#pragma once
// An enemy tank's driving and health. The full decision routine comes with the enemy work; for
// now it holds health, takes damage and dies like any tank.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
// Complete joint types: tank builders fill the joint lists from plain pointers.
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/wheel_joint2d.h"

class EnemyTankController : public Component {
 public:
  /// Index into the enemy catalogue.
  int indexEnemy = 0;
  std::string tankName;
  float maxHealth = 100;
  float health = 100;
  std::vector<Ref<WheelJoint2D>> wheels;
  std::vector<Ref<HingeJoint2D>> hingeWheels;

  void Damage(float damage);
};
