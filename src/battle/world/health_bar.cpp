#include "battle/world/health_bar.h"

#include <algorithm>

#include "battle/world/bar_fill.h"
#include "platform/core/time.h"

namespace {
float FillOf(const Ref<BarFill>& f) {
  return f ? f->fillAmount() : 0.0f;
}
void SetFill(const Ref<BarFill>& f, float v) {
  if (f) f->SetFillAmount(v);
}
}  // namespace

// A bar for a tank without health (max 0) reads as empty rather than dividing by zero.
float HealthBar::Share(float health) const {
  return maxHealth > 0 ? health / maxHealth : 0.0f;
}

void HealthBar::SetMaxHealth(float m) {
  maxHealth = m;
  SetFill(fillImage, m > 0 ? 1.0f : 0.0f);
  SetFill(fillDamageImage, FillOf(fillImage));
}

void HealthBar::SetHealth(float health) {
  damageHealthTimer = DAMAGE_HEALTH_TIMER;
  SetFill(fillImage, Share(health));
}

void HealthBar::SetHeal(float health) {
  SetFill(fillImage, Share(health));
}

void HealthBar::Update() {
  damageHealthTimer -= Time::deltaTime;
  if (damageHealthTimer < 0 && fillImage && fillDamageImage &&
      fillImage->fillAmount() < fillDamageImage->fillAmount()) {
    // Half the bar per second, never below the health fill it is catching up with.
    fillDamageImage->SetFillAmount(
        std::max(fillImage->fillAmount(), fillDamageImage->fillAmount() - 0.5f * Time::deltaTime));
  }
}
