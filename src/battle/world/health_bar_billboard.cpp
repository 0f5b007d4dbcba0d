#include "battle/world/health_bar_billboard.h"

#include <cmath>

#include "platform/core/transform.h"

void HealthBarBillboard::LateUpdate() {
  Transform* t = transform();
  if (!placed_) {
    // Where the tank's builder put it, in the hull's frame: the height above the hull.
    lift_ = t->localPosition();
    placed_ = true;
  }
  if (Transform* holder = t->parent()) {
    Vector3 scale = holder->lossyScale();
    Vector3 base = holder->position();
    t->SetPosition({base.x + lift_.x * std::fabs(scale.x), base.y + lift_.y * std::fabs(scale.y),
                    base.z + lift_.z});
  }
  t->SetRotationZ(0);
}
