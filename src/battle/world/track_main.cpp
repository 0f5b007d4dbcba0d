/*
 * Has each wheel child build its own track points; child order matters because it becomes the
 * order in which the line joins the points.
 */
#include "battle/world/track_main.h"

#include "battle/world/track_options.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

void TrackMain::Start() {
  Transform* self = transform();
  for (int i = 0; i < self->childCount(); ++i) {
    GameObject* child = self->GetChild(i)->gameObject();
    auto* options = child->GetComponent<TrackOptions>();
    if (!options) {
      Log::Warning("Track wheel '", child->name, "' has no TrackOptions");
      continue;
    }
    options->Set();
  }
}
