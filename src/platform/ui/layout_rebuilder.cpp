#include "platform/ui/layout_rebuilder.h"

#include "platform/core/game_object.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace LayoutUtility {
float GetPreferredSize(const RectTransform* rt, int axis) {
  if (!rt) return 0;
  for (auto& c : rt->gameObject()->components()) {
    auto* e = ComponentKinds::Cast<ILayoutElement>(c.get());
    auto* comp = c.get();
    if (e && comp->enabled() && comp != rt)
      return axis == 0 ? e->preferredWidth() : e->preferredHeight();
  }
  Rect r = rt->rect();
  return axis == 0 ? r.width : r.height;
}
}  // namespace LayoutUtility

namespace {

void FitSizes(GameObject* go) {
  if (!go->activeInHierarchy()) return;
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) FitSizes(t->GetChild(i)->gameObject());
  if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->SetLayout();
}

// Every node of a canvas is placed on every layout: its parts are looked up by kind directly, which
// costs less than the cached node summary the drawing uses.
// Going down, each element's rect is worked out once and handed to its children (parentRect is
// null where the parent is no interface element).
void Place(GameObject* go, const Rect* parentRect) {
  if (!go->activeInHierarchy()) return;
  Transform* t = go->transform();
  LayoutGroup* group = go->GetComponent<LayoutGroup>();
  auto* rt = ComponentKinds::Cast<RectTransform>(t);
  if (rt) {
    if (parentRect)
      rt->SyncPositionIn(*parentRect);
    else
      rt->SyncPosition();
  }
  if (group && group->enabled()) group->SetLayout();
  // After the group: a group may size itself as it lays out its children.
  Rect mine;
  if (rt) mine = parentRect ? rt->RectIn(*parentRect) : rt->rect();
  for (int i = 0; i < t->childCount(); ++i)
    Place(t->GetChild(i)->gameObject(), rt ? &mine : nullptr);
}

}  // namespace

namespace LayoutRebuilder {

void RebuildTree(GameObject* root) {
  if (!root) return;
  FitSizes(root);
  Place(root, nullptr);
}

void ForceRebuildLayoutImmediate(RectTransform* rt) {
  if (!rt) return;
  rt->SyncChain();
  RebuildTree(rt->gameObject());
}

}  // namespace LayoutRebuilder
