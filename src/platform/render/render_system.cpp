/*
 * Draws the world and the overlays into whichever renderer is attached, and tells objects when
 * their renderers come into or leave view. The state sits in one static struct, whose scratch
 * lists are kept between frames so their memory is reused. A frame clears the output, then for
 * each camera culls, sorts and draws the renderers, then draws the overlays and has an SDL
 * renderer finish. The visibility check is separate from drawing and works from camera bounds, so
 * it also runs with no renderer attached.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sorting_group.h"

namespace {

// An ungrouped renderer puts its own keys in the first three places and zeros in the rest, so it
// competes with whole groups. In one layer, a child of order 100 in a group of order 5 still draws
// before an ungrouped renderer of order 6.
struct DrawItem {
  // Grouped renderers sort by their outermost group first, then by their own keys.
  std::tuple<int, int, uint64_t, int, int, uint64_t> key;
  Renderer* renderer;
};

struct State {
  Renderer2D* renderer = nullptr;
  int width = 1280, height = 720;
  std::vector<CanvasOverlay*> overlays;
  bool everyFrame = false;
  int frames = 0;
  std::vector<DrawItem> items;
  std::vector<Ref<Renderer>> visibilityScratch;
  std::vector<Bounds> viewScratch;
  std::vector<Camera*> cameras;
  std::vector<CanvasOverlay*> overlayScratch;
};

State& S() {
  static State s;
  return s;
}

bool Drawable(const Renderer* r) {
  GameObject* go = r->gameObject();
  return go && !go->isDestroyed() && r->isActiveAndEnabled();
}

// Climbs to the root without stopping at the first hit, so the last active group found is the
// outermost. A disabled group is passed over, and null means the renderer is ungrouped.
SortingGroup* OutermostGroup(const Renderer* r) {
  SortingGroup* found = nullptr;
  for (Transform* t = r->transform(); t; t = t->parent()) {
    auto* g = t->gameObject()->GetComponent<SortingGroup>();
    if (g && g->isActiveAndEnabled()) found = g;
  }
  return found;
}

// The sort is stable, so cameras of equal depth keep the order GetAllCameras gave them.
void CamerasByDepth(std::vector<Camera*>* cams) {
  Camera::GetAllCameras(cams);
  std::stable_sort(cams->begin(), cams->end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

}  // namespace

Renderer2D* RenderSystem::renderer() {
  return S().renderer;
}

void RenderSystem::Attach(Renderer2D* renderer, int width, int height) {
  S().renderer = renderer;
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}

void RenderSystem::AddOverlay(CanvasOverlay* overlay) {
  auto& o = S().overlays;
  if (overlay && std::find(o.begin(), o.end(), overlay) == o.end()) o.push_back(overlay);
}

void RenderSystem::RemoveOverlay(CanvasOverlay* overlay) {
  std::erase(S().overlays, overlay);
}

int RenderSystem::outputWidth() {
  return S().renderer ? S().renderer->outputWidth() : S().width;
}

int RenderSystem::outputHeight() {
  return S().renderer ? S().renderer->outputHeight() : S().height;
}

void RenderSystem::SetDrawEveryFrame(bool on) {
  S().everyFrame = on;
}
bool RenderSystem::drawEveryFrame() {
  return S().everyFrame;
}
int RenderSystem::framesDrawn() {
  return S().frames;
}

void RenderSystem::ToggleFullscreen() {
  if (auto* sdl = dynamic_cast<SdlRenderer*>(S().renderer)) sdl->ToggleFullscreen();
}

void RenderSystem::DrawFrame() {
  State& s = S();
  Renderer2D* r = s.renderer;
  if (!r) return;
  ++s.frames;
  int w = r->outputWidth(), h = r->outputHeight();
  CamerasByDepth(&s.cameras);
  const auto& cams = s.cameras;
  // The output is cleared once, so the lowest camera's background is the one that shows, and later
  // cameras draw over what is there.
  Color bg = cams.empty() ? Color::black() : cams.front()->backgroundColor;
  bg.a = 1;
  r->SetClip(nullptr);
  // On an SDL renderer the clear also sets up the frame's render scale, so it has to come before
  // the draws.
  if (auto* sdl = dynamic_cast<SdlRenderer*>(r))
    sdl->Clear(bg);
  else
    r->FillRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, bg);

  for (Camera* cam : cams) {
    RenderView view = cam->MakeView(r, w, h);
    Bounds inView = view.worldBounds();
    s.items.clear();
    for (Renderer* rd : Renderer::all()) {
      if (!Drawable(rd) || !rd->bounds().Intersects(inView)) continue;
      DrawItem item{{}, rd};
      if (SortingGroup* g = OutermostGroup(rd))
        item.key = {g->sortingLayerIndex(),  g->sortingOrder,  g->creationIndex(),
                    rd->sortingLayerIndex(), rd->sortingOrder, rd->creationIndex()};
      else
        item.key = {rd->sortingLayerIndex(), rd->sortingOrder, rd->creationIndex(), 0, 0, 0};
      s.items.push_back(item);
    }
    // Creation numbers differ between renderers, so no two keys are equal and an unstable sort
    // still gives a fixed order.
    std::sort(s.items.begin(), s.items.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
    for (auto& item : s.items) item.renderer->Draw(view);
  }

  auto& overlays = s.overlayScratch;  // an overlay may remove itself while drawing
  overlays = s.overlays;
  std::stable_sort(overlays.begin(), overlays.end(), [](CanvasOverlay* a, CanvasOverlay* b) {
    return a->overlayOrder() < b->overlayOrder();
  });
  for (CanvasOverlay* o : overlays) {
    // Looked up in the live list before it is touched: an earlier overlay may have removed or
    // destroyed it.
    if (std::find(s.overlays.begin(), s.overlays.end(), o) == s.overlays.end()) continue;
    o->DrawOverlay(*r);
    r->SetClip(nullptr);
  }
  // Offscreen, the draws gathered above are carried out now.
  if (auto* sdl = dynamic_cast<SdlRenderer*>(r)) sdl->Finish();
}

bool RenderSystem::SaveScreenshot(const char* pngPath) {
  auto* sdl = dynamic_cast<SdlRenderer*>(S().renderer);
  if (!sdl || !pngPath) {
    Log::Error("Screenshot not taken: no renderer");
    return false;
  }
  DrawFrame();
  bool ok = sdl->SavePng(pngPath);
  if (ok) Log::Info("Screenshot written to ", pngPath);
  return ok;
}

void RenderSystem::UpdateVisibility() {
  State& s = S();
  s.viewScratch.clear();
  Camera::GetAllCameras(&s.cameras);
  for (Camera* cam : s.cameras) s.viewScratch.push_back(cam->viewBounds());
  // First every renderer is looked at, with no callbacks: nothing is made or destroyed meanwhile.
  // Only those whose visibility changed are held by weak handles, and hear of it after.
  s.visibilityScratch.clear();
  for (Renderer* rd : Renderer::all()) {
    if (!rd->gameObject()) continue;
    bool seen = false;
    // One that is disabled or inactive counts as unseen, so switching it off leads to
    // OnBecameInvisible.
    if (Drawable(rd)) {
      Bounds b = rd->bounds();
      for (const Bounds& v : s.viewScratch)
        if (b.Intersects(v)) {
          seen = true;
          break;
        }
    }
    if (seen != rd->visible_) s.visibilityScratch.emplace_back(rd);
  }
  // Callbacks may make or destroy renderers and move anything.
  for (auto& ref : s.visibilityScratch) {
    Renderer* rd = ref.get();
    if (!rd || !rd->gameObject()) continue;
    // Listed because its state differed, so the new state is the opposite of the stored one.
    bool seen = !rd->visible_;
    rd->visible_ = seen;
    GameObject* go = rd->gameObject();
    Ref<GameObject> alive(go);
    // The count and the object are checked again each round, since a callback may add or remove
    // components or destroy the object.
    for (size_t i = 0; alive && i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      if (!c->enabled()) continue;
      if (seen)
        c->OnBecameVisible();
      else
        c->OnBecameInvisible();
    }
  }
}
