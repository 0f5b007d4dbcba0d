/*
 * Lays out, draws and hit-tests a tree of interface objects. DrawOverlay refreshes a root canvas
 * and walks its tree with one DrawPass, which carries the output scale, the inherited alpha and
 * the current clip. Raycast walks the same tree the other way round, so it meets first what was
 * drawn last. Both need a current layout: DrawOverlay runs Refresh itself, while Raycast leaves
 * that to its caller. A static list of enabled canvases supplies the front-to-back order.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_node.h"

namespace {

bool ClipsChildren(const UINode& n) {
  return (n.rectMask && n.rectMask->enabled()) || (n.mask && n.mask->enabled());
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Disjoint rectangles give an empty size instead of a negative one: x spans 0 to 10 and 20 to 30
  // give x0 20, x1 10 and width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct DrawPass {
  UIDrawContext ctx;
  bool clipping = false;
  Rect clip;
  GameObject* focus = nullptr;

  void Node(GameObject* go, float alpha) {
    if (!go->activeInHierarchy()) return;
    const UINode& node = UINodes::Of(go);
    if (CanvasGroup* g = node.group; g && g->enabled())
      alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    ctx.alpha = alpha;
    // The mask's own graphics are skipped here, but its children are still drawn and clipped.
    bool hideOwn = node.mask && node.mask->enabled() && !node.mask->showMaskGraphic;
    if (!hideOwn) {
      for (Graphic* gr : node.graphics)
        if (gr->enabled() && gr->alive()) gr->Draw(ctx);
    }
    Transform* t = go->transform();
    int n = t->childCount();
    // A leaf has nothing to clip, so it returns before the clip is touched.
    if (n == 0) {
      if (go == focus) FocusFrame::Draw(go, ctx);
      return;
    }
    bool wasClipping = clipping;
    Rect oldClip = clip;
    RectTransform* rt = node.rect;
    if (rt && ClipsChildren(node)) {
      Rect w = rt->worldRect();
      // Canvas units run up from the bottom and the clip runs down from the top. At scale 2 on a
      // 1080 pixel high output, y 100 with height 50 becomes top 1080 - 150 * 2 = 780 and height
      // 100.
      Rect px{w.x * ctx.scaleFactor, ctx.screenHeight - (w.y + w.height) * ctx.scaleFactor,
              w.width * ctx.scaleFactor, w.height * ctx.scaleFactor};
      // Nested clips can only shrink the visible area.
      clip = clipping ? Intersect(clip, px) : px;
      clipping = true;
      ctx.renderer->SetClip(&clip);
    }
    // Lookups for the children may rebuild the node, so nothing after this loop reads it.
    for (int i = 0; i < n; ++i) Node(t->GetChild(i)->gameObject(), alpha);
    // The renderer is called again only when this node changed the clip; siblings drawn next need
    // the parent's clip back.
    if (clipping != wasClipping ||
        !(clip.x == oldClip.x && clip.y == oldClip.y && clip.width == oldClip.width &&
          clip.height == oldClip.height)) {
      clipping = wasClipping;
      clip = oldClip;
      ctx.renderer->SetClip(clipping ? &clip : nullptr);
    }
    if (go == focus) {
      // The children have overwritten ctx.alpha with their own values, so it is set again before
      // the frame is drawn over them.
      ctx.alpha = alpha;
      FocusFrame::Draw(go, ctx);
    }
  }
};

Graphic* RaycastNode(GameObject* go, Vector2 p, bool blocks) {
  if (!go->activeInHierarchy()) return nullptr;
  const UINode& node = UINodes::Of(go);
  if (CanvasGroup* g = node.group; g && g->enabled()) {
    if (g->ignoreParentGroups)
      blocks = g->blocksRaycasts;
    else
      blocks = blocks && g->blocksRaycasts;
  }
  // Nothing below a clip is hit outside it.
  if (node.rect && ClipsChildren(node) && !node.rect->worldRect().Contains(p)) return nullptr;
  Transform* t = go->transform();
  // Later siblings are drawn on top, so they are asked first.
  for (int i = t->childCount() - 1; i >= 0; --i)
    if (Graphic* h = RaycastNode(t->GetChild(i)->gameObject(), p, blocks)) return h;
  // A blocked branch is still searched to its leaves, because a group below that ignores its
  // parents may turn raycasts back on.
  if (!blocks) return nullptr;
  // The node may have been rebuilt by the children's lookups: ask again.
  const UINode& self = UINodes::Of(go);
  for (auto it = self.graphics.rbegin(); it != self.graphics.rend(); ++it) {
    Graphic* gr = *it;
    if (gr->enabled() && gr->alive() && gr->raycastTarget && gr->Raycast(p)) return gr;
  }
  return nullptr;
}

}  // namespace

float Canvas::scaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  return root->scaleFactor_;
}

bool Canvas::isRootCanvas() const {
  Transform* p = transform() ? transform()->parent() : nullptr;
  return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // The walk goes on to the top and each canvas found replaces the last, so the outermost one
  // wins.
  for (Transform* p = transform() ? transform()->parent() : nullptr; p; p = p->parent())
    if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

RectTransform* Canvas::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

void Canvas::Awake() {
  if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  // A fresh serial on each enable moves a canvas in front of others with an equal sortingOrder.
  enableSerial_ = nextSerial_++;
  enabled_.push_back(this);
  RenderSystem::AddOverlay(this);
  registered_ = true;
}

void Canvas::OnDisable() {
  std::erase(enabled_, this);
  if (registered_) RenderSystem::RemoveOverlay(this);
  registered_ = false;
}

Vector2 Canvas::ScreenSize() {
  if (Renderer2D* r = RenderSystem::renderer())
    return {static_cast<float>(r->outputWidth()), static_cast<float>(r->outputHeight())};
  return fallbackScreen_;
}

std::vector<Canvas*> Canvas::RootCanvasesTopFirst() {
  std::vector<Canvas*> out;
  for (Canvas* c : enabled_)
    if (c->alive() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Higher sortingOrder on top; among equals the one enabled later is on top.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    return a->enableSerial_ > b->enableSerial_;
  });
  return out;
}

void Canvas::Refresh(Vector2 screenSize) {
  RectTransform* rt = rectTransform();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  if (isRootCanvas()) {
    auto* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler ? scaler->ComputeScaleFactor(screenSize) : 1.0f;
    // A zero or negative scale would break the division below and the one in ScreenToCanvas.
    if (scaleFactor_ <= 0) scaleFactor_ = 1;
    size_ = screenSize / scaleFactor_;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size_;
    rt->anchoredPosition = {};
    // With a centred pivot, half the size puts the bottom-left corner at the origin that
    // ScreenToCanvas measures from: a 1280 by 720 canvas sits at (640, 360).
    rt->SetLocalPosition({size_.x / 2, size_.y / 2, 0});
    rt->SetLocalScale({1, 1, 1});
    rt->SetLocalEulerAngles({});
  } else {
    // A nested canvas keeps its authored rectangle and reports the size of it.
    Rect r = rt->rect();
    size_ = {r.width, r.height};
  }
  LayoutRebuilder::RebuildTree(gameObject());
}

Graphic* Canvas::Raycast(Vector2 canvasPoint) const {
  if (!gameObject()) return nullptr;
  return RaycastNode(gameObject(), canvasPoint, true);
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
  float s = scaleFactor();
  Vector2 screen = ScreenSize();
  // Flips y before dividing: at scale 2 on a 1080 pixel high output, pixel (200, 80) becomes (100,
  // 500).
  return {screenPoint.x / s, (screen.y - screenPoint.y) / s};
}

void Canvas::DrawOverlay(Renderer2D& renderer) {
  if (!gameObject() || !isActiveAndEnabled() || !isRootCanvas()) return;
  Vector2 screen{static_cast<float>(renderer.outputWidth()),
                 static_cast<float>(renderer.outputHeight())};
  // Must come before scaleFactor_ is read for the pass, since it recomputes that value.
  Refresh(screen);
  DrawPass pass;
  pass.ctx.renderer = &renderer;
  pass.ctx.scaleFactor = scaleFactor_;
  pass.ctx.screenHeight = screen.y;
  pass.focus = FocusFrame::Target();
  pass.Node(gameObject(), 1.0f);
  renderer.SetClip(nullptr);
}
