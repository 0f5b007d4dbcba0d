#include "battle/world/track.h"

#include "battle/world/wheel.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"

void Track::Start() {
  lr = GetComponent<LineRenderer>();
  if (!lr) return;
  lr->SetEnabled(false);
  StartRoutine(ShowLater());
}

Routine Track::ShowLater() {
  co_await WaitForSeconds(SHOW_DELAY);
  if (lr) lr->SetEnabled(true);
}

void Track::LateUpdate() {
  if (!lr) return;
  // Points of one wheel come one after the other; the wheel is brought along once for them.
  Transform* followed = nullptr;
  for (size_t i = 0; i < Positions.size(); ++i) {
    if (lr->positionCount() != static_cast<int>(Positions.size())) {
      lr->SetPositionCount(static_cast<int>(Positions.size()));
    }
    Transform* point = Positions[i].get();
    if (!point) continue;
    // The wheel points may run their late step after this one; bring the owner along first so
    // the line never trails the wheels by a frame.
    if (Transform* owner = point->parent(); owner && owner != followed) {
      if (auto* wheel = owner->gameObject()->GetComponent<Wheel>()) wheel->Follow();
      followed = owner;
    }
    lr->SetPosition(static_cast<int>(i), point->position());
  }
}
