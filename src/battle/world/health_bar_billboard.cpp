#include "battle/world/health_bar_billboard.h"

#include "platform/core/transform.h"

void HealthBarBillboard::LateUpdate() {
  transform()->SetRotationZ(0);
}
