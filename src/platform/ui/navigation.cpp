/*
 * Finds which selectables can take the focus and picks one by direction or as a starting point.
 * Candidates refreshes the canvases, narrows the search to the focus scope and keeps what Shown
 * accepts; InDirection and First then choose from that list by geometry alone. Walk gathers
 * selectables and cancel handlers in hierarchy order, parents before children, and both the draw
 * order of the list and the search for the topmost handler rest on that.
 */
#include "platform/ui/navigation.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace Navigation {

namespace {

// Starts afresh for each canvas. Node skips a whole branch once its object is inactive, and leaves
// out dead or disabled components.
struct Walk {
  std::vector<Selectable*> selectables;
  std::vector<CancelHandler*> handlers;

  void Node(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components()) {
      if (!c->alive() || !c->isActiveAndEnabled()) continue;
      if (auto* s = dynamic_cast<Selectable*>(c.get())) selectables.push_back(s);
      if (auto* h = dynamic_cast<CancelHandler*>(c.get())) handlers.push_back(h);
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Node(t->GetChild(i)->gameObject());
  }
};

bool IsUnder(const GameObject* go, const GameObject* ancestor) {
  return go && ancestor && (go == ancestor || go->transform()->IsChildOf(ancestor->transform()));
}

/// The object the pointer would hit at an output pixel (y up), without laying out again.
GameObject* HitAt(Vector2 pixelUp) {
  // Raycasting starts from y down pixels, hence the flip: on a screen 1080 high, y 1000 becomes
  // 80. The first canvas from the top with a hit wins.
  Vector2 screen = Canvas::ScreenSize();
  Vector2 pixelDown{pixelUp.x, screen.y - pixelUp.y};
  for (Canvas* c : Canvas::RootCanvasesTopFirst())
    if (Graphic* g = c->Raycast(c->ScreenToCanvas(pixelDown))) return g->gameObject();
  return nullptr;
}

}  // namespace

bool Shown(const Selectable* s, Rect* rect) {
  if (!s || !s->alive() || !s->isActiveAndEnabled() || !s->IsInteractable()) return false;
  auto* rt = dynamic_cast<RectTransform*>(s->transform());
  Canvas* canvas = s->gameObject()->GetComponentInParent<Canvas>();
  if (!rt || !canvas) return false;
  float scale = canvas->scaleFactor();
  Rect w = rt->worldRect();
  Rect px{w.x * scale, w.y * scale, w.width * scale, w.height * scale};
  Vector2 screen = Canvas::ScreenSize();
  Vector2 middle = px.center();
  if (middle.x < 0 || middle.y < 0 || middle.x > screen.x || middle.y > screen.y) return false;
  // A hit on a descendant, such as a button's label, counts as the selectable itself; a hit on its
  // parent does not.
  if (!IsUnder(HitAt(middle), s->gameObject())) return false;
  if (rect) *rect = px;
  return true;
}

CancelHandler* TopmostCancelHandler() {
  for (Canvas* c : Canvas::RootCanvasesTopFirst()) {
    Walk walk;
    walk.Node(c->gameObject());
    // The last handler in the walk is the one drawn last. A canvas without handlers passes the
    // search on to the one below.
    if (!walk.handlers.empty()) return walk.handlers.back();
  }
  return nullptr;
}

CancelHandler* FocusScope() {
  for (Canvas* c : Canvas::RootCanvasesTopFirst()) {
    Walk walk;
    walk.Node(c->gameObject());
    // Handlers that do not capture focus are passed over, even when they lie in front of one that
    // does.
    for (auto it = walk.handlers.rbegin(); it != walk.handlers.rend(); ++it)
      if ((*it)->capturesFocus) return *it;
  }
  return nullptr;
}

std::vector<Candidate> Candidates(std::vector<Vector2>* everyCentre) {
  // HitAt does not lay out again, so the Shown calls below need the canvases up to date first.
  for (Canvas* c : Canvas::RootCanvasesTopFirst()) c->Refresh();
  CancelHandler* scope = FocusScope();
  std::vector<Candidate> out;
  std::vector<Canvas*> canvases = Canvas::RootCanvasesTopFirst();
  // Bottom canvas first, so the list runs in draw order.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Walk walk;
    walk.Node((*it)->gameObject());
    for (Selectable* s : walk.selectables) {
      if (scope && !IsUnder(s->gameObject(), scope->gameObject())) continue;
      // Taken before the Shown test, so covered and off-screen selectables are included. These are
      // canvas units, not to be compared with the pixel rectangles in out.
      if (everyCentre)
        if (auto* rt = dynamic_cast<RectTransform*>(s->transform()))
          everyCentre->push_back(rt->worldRect().center());
      Rect r;
      if (Shown(s, &r)) out.push_back({s, r});
    }
  }
  return out;
}

// Expects a unit direction and a rectangle in the candidates' pixel space. Moving right, a
// candidate at offset (100, 0) scores 100, while a closer one at (60, 30) scores 60 + 2.5 * 30 =
// 135 and loses. On a tie the earlier in the list stays.
Selectable* InDirection(Rect from, Vector2 direction, const std::vector<Candidate>& candidates) {
  Vector2 start = from.center();
  Vector2 side{-direction.y, direction.x};
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& c : candidates) {
    Vector2 d = c.rect.center() - start;
    float along = d.x * direction.x + d.y * direction.y;
    // Only what lies ahead: half a pixel keeps a neighbour on the same line out.
    if (along < 0.5f) continue;
    float sideways = std::fabs(d.x * side.x + d.y * side.y);
    float score = along + SIDEWAYS_WEIGHT * sideways;
    if (score < bestScore) {
      bestScore = score;
      best = c.selectable;
    }
  }
  return best;
}

Selectable* First(const std::vector<Candidate>& candidates) {
  for (const Candidate& c : candidates)
    if (c.selectable->defaultFocus) return c.selectable;
  const Candidate* best = nullptr;
  for (const Candidate& c : candidates) {
    if (!best) {
      best = &c;
      continue;
    }
    // y runs up, so the top edge is y plus height. Tops of 500 and 497 make one row, where the
    // smaller x wins; 506 against 500 is a higher row and wins whatever its x.
    float top = c.rect.y + c.rect.height, bestTop = best->rect.y + best->rect.height;
    // Rows first (tops within a few pixels are one row), then left to right.
    if (top > bestTop + 4 || (std::fabs(top - bestTop) <= 4 && c.rect.x < best->rect.x)) best = &c;
  }
  return best ? best->selectable : nullptr;
}

}  // namespace Navigation
