#pragma once
// A tank's health bar: the health fill drops at once; the damage fill behind it waits 0.2 s and
// then slides down at half the bar per second.

#include "platform/core/component.h"
#include "platform/core/object.h"

class BarFill;

class HealthBar : public Cloneable<HealthBar> {
 public:
  static constexpr float DAMAGE_HEALTH_TIMER = 0.2f;
  Ref<BarFill> fillImage;
  Ref<BarFill> fillDamageImage;
  float maxHealth = 1;
  float damageHealthTimer = 0;

  void SetMaxHealth(float maxHealth);
  void SetHealth(float health);
  void SetHeal(float health);
  void Update() override;

 private:
  float Share(float health) const;
};
