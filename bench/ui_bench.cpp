// Cost of one interface frame: 50 labels that did not change and 30 buttons, laid out, drawn
// into a renderer that only counts, with the pointer routed once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

class CountingTexture : public Texture {
 public:
  CountingTexture(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }

 private:
  int w_, h_;
};

class CountingRenderer : public Renderer2D {
 public:
  // The pixels are ignored; the texture handed back only remembers the size asked for, so the
  // caller can still read its width and height.
  TexturePtr CreateTexture(int w, int h, const uint32_t*) override {
    ++textures;
    return std::make_shared<CountingTexture>(w, h);
  }
  void DrawTriangles(const TexturePtr&, const Vertex2D*, int, const int*, int indexCount,
                     BlendMode) override {
    // Three indices make one triangle, so a quad sent as 6 indices adds 2.
    triangles += indexCount / 3;
  }
  void SetClip(const Rect*) override {}
  int outputWidth() const override { return 1280; }
  int outputHeight() const override { return 720; }
  long textures = 0, triangles = 0;
};

RectTransform* Place(Transform* parent, float x, float y, float w, float h) {
  RectTransform* rt = CreateUIObject("Element", parent);
  // Anchors and pivot share one corner of the parent, which makes x and y plain offsets from that
  // corner and sizeDelta the whole size.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {x, y};
  rt->sizeDelta = {w, h};
  return rt;
}

}  // namespace

static void BM_InterfaceFrame50Labels30Buttons(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  // The library may call this function several times while it settles on an iteration count, so
  // each call starts from an empty engine.
  Engine::Get().Reset();
  // The same size as CountingRenderer reports as its output; keep the two in step.
  Canvas::SetFallbackScreenSize({1280, 720});
  RectTransform* root = CreateUIObject("Canvas");
  Canvas* canvas = root->gameObject()->AddComponent<Canvas>();
  root->gameObject()->AddComponent<CanvasScaler>();
  auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  for (int i = 0; i < 50; ++i) {
    // Ten to a row, with integer division picking the row: i = 23 is column 3, row 2, placed at x
    // = 560, y = 140.
    auto* t = Place(root, 20.0f + 180.0f * (i % 10), 20.0f + 60.0f * (i / 10), 170, 50)
                  ->gameObject()
                  ->AddComponent<Text>();
    t->text = "Coins " + std::to_string(1000 + i * 37);
    t->fontSize = 28;
    t->outline = i % 2 == 0;
  }
  std::vector<Button*> buttons;
  for (int i = 0; i < 30; ++i) {
    // The rows start at y = 400, clear of the last label row, which spans 260 to 310.
    RectTransform* b = Place(root, 20.0f + 180.0f * (i % 10), 400.0f + 90.0f * (i / 10), 170, 80);
    b->gameObject()->AddComponent<Image>();
    buttons.push_back(b->gameObject()->AddComponent<Button>());
    RectTransform* label = CreateUIObject("Label", b);
    label->StretchToParent();
    auto* t = label->gameObject()->AddComponent<Text>();
    t->text = "Upgrade " + std::to_string(i);
    t->alignment = TextAnchor::MiddleCenter;
  }
  CountingRenderer r;
  canvas->DrawOverlay(r);  // first frame rasterises every label once
  // Read after the first draw, so the counter shows only texts rasterised again inside the loop.
  long rasterBefore = Text::rasterizationCount();
  PointerEvent move;
  move.type = PointerEvent::Type::Move;
  move.position = {640, 360};
  std::vector<PointerEvent> frameEvents{move};
  for (auto _ : state) {
    events->Process(frameEvents);
    // No engine frame runs here, so LateUpdate is called by hand, after the pointer is routed and
    // before the drawing.
    for (Button* b : buttons) b->LateUpdate();
    canvas->DrawOverlay(r);
  }
  state.counters["rasterisations_per_frame"] =
      static_cast<double>(Text::rasterizationCount() - rasterBefore) /
      static_cast<double>(state.iterations());
  // The renderer also counted the untimed first draw, hence the extra one: 100 iterations mean 101
  // drawn frames.
  state.counters["triangles_per_frame"] =
      static_cast<double>(r.triangles) / static_cast<double>(state.iterations() + 1);
  Engine::Get().Reset();
}
BENCHMARK(BM_InterfaceFrame50Labels30Buttons)->Unit(benchmark::kMicrosecond);
