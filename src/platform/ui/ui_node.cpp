/*
 * Caches, for each game object, which interface components it carries, so that callers need not
 * repeat the dynamic casts. Of finds the entry by instance id, checks it with Fresh and has Build
 * refill it when the component list has changed.
 */
#include "platform/ui/ui_node.h"

#include <memory>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"

namespace {

struct Entry {
  std::weak_ptr<char> life;
  size_t count = 0;
  const Component* first = nullptr;
  const Component* last = nullptr;
  const Transform* transform = nullptr;
  UINode node;
};

struct Cache {
  std::unordered_map<int64_t, Entry> entries;
  // Entry count at which Of next drops the entries of dead objects.
  size_t sweepAt = 1024;
};

Cache& TheCache() {
  static Cache c;
  return c;
}

bool Fresh(const Entry& e, const GameObject* go) {
  const auto& comps = go->components();
  // An entry just created has an empty life pointer, which reads as expired, so it is built on
  // first use.
  if (e.life.expired() || e.count != comps.size() || e.transform != go->transform()) return false;
  if (comps.empty()) return true;
  if (e.first != comps.front().get() || e.last != comps.back().get()) return false;
  // A component removed now reads as gone at once; one in the middle swapped is caught here.
  for (Graphic* g : e.node.graphics)
    if (!g->alive()) return false;
  return true;
}

void Build(Entry& e, const GameObject* go) {
  const auto& comps = go->components();
  e.life = go->lifeToken();
  e.count = comps.size();
  e.first = comps.empty() ? nullptr : comps.front().get();
  e.last = comps.empty() ? nullptr : comps.back().get();
  e.transform = go->transform();
  UINode& n = e.node;
  n = UINode{};
  n.rect = dynamic_cast<RectTransform*>(go->transform());
  for (auto& c : comps) {
    Component* p = c.get();
    if (p == go->transform()) continue;
    // Every graphic is collected, while for the other kinds the first component wins. The chain
    // files a component under the first kind it matches.
    if (auto* g = dynamic_cast<Graphic*>(p)) {
      n.graphics.push_back(g);
    } else if (auto* cg = dynamic_cast<CanvasGroup*>(p)) {
      if (!n.group) n.group = cg;
    } else if (auto* m = dynamic_cast<Mask*>(p)) {
      if (!n.mask) n.mask = m;
    } else if (auto* rm = dynamic_cast<RectMask2D*>(p)) {
      if (!n.rectMask) n.rectMask = rm;
    } else if (auto* l = dynamic_cast<LayoutGroup*>(p)) {
      if (!n.layout) n.layout = l;
    } else if (auto* f = dynamic_cast<ContentSizeFitter*>(p)) {
      if (!n.fitter) n.fitter = f;
    }
  }
}

}  // namespace

namespace UINodes {

const UINode& Of(const GameObject* go) {
  Cache& c = TheCache();
  if (c.entries.size() >= c.sweepAt) {
    std::erase_if(c.entries, [](const auto& kv) { return kv.second.life.expired(); });
    // Doubling the survivors keeps sweeps rare: with 700 left, the next comes at 1400 entries;
    // with 300 left, at 1024.
    c.sweepAt = std::max<size_t>(1024, c.entries.size() * 2);
  }
  // References into an unordered_map survive later insertions, so a returned node stays valid
  // while its object lives and Clear is not called. A rebuild changes it in place.
  Entry& e = c.entries[go->GetInstanceID()];
  if (!Fresh(e, go)) Build(e, go);
  return e.node;
}

void Clear() {
  TheCache().entries.clear();
}

}  // namespace UINodes
