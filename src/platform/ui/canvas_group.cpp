/*
 * Walks from an object up through its parents to combine the groups that affect it. Disabled
 * groups are passed over.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"

namespace {
const GameObject* Parent(const GameObject* go) {
  Transform* p = go->transform()->parent();
  return p ? p->gameObject() : nullptr;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  for (; go; go = Parent(go)) {
    CanvasGroup* g = go->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    a *= g->alpha;
    // The stop comes after this group's own alpha is applied: 0.5 here under a parent of 0.5 stays
    // 0.5, not 0.25.
    if (g->ignoreParentGroups) break;
  }
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  for (; go; go = Parent(go)) {
    CanvasGroup* g = go->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}
