/*
 * Checks the order in which a frame draws renderers and overlays, by names instead of pixels.
 * Probes and NamedOverlays append their name to one shared list when drawn; DrawOrder empties it,
 * draws a frame and returns a copy. The RenderOrder fixture gives each test a game with one camera
 * and the default sorting layers.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sorting_layers.h"
#include "support/test_game.h"

namespace {

std::vector<std::string> drawn;

// Draws nothing; notes its object's name when asked to draw.
class OrderProbe : public Renderer {
 public:
  // A unit square around the object, so its position alone decides whether it is in view: at the
  // origin it is, at x = 100 it is not.
  Bounds bounds() const override {
    Vector2 p = transform()->position();
    return Bounds::FromCenterSize(p, {1, 1});
  }
  void Draw(const RenderView&) override { drawn.push_back(gameObject()->name); }
};

OrderProbe* Probe(const std::string& name, const std::string& layer, int order,
                  Transform* parent = nullptr) {
  auto* p = GameObject::Create(name, parent)->AddComponent<OrderProbe>();
  p->sortingLayerName = layer;
  p->sortingOrder = order;
  return p;
}

std::vector<std::string> DrawOrder() {
  drawn.clear();
  RenderSystem::DrawFrame();
  return drawn;
}

class RenderOrder : public ::testing::Test {
 protected:
  // The layers are static state that outlives a test, so they are reset on both sides of it; an
  // added layer would otherwise show up in the next test. The game member is built before SetUp
  // runs, so the camera is created in a running game.
  void SetUp() override {
    SortingLayers::Reset();
    GameObject::Create("Camera")->AddComponent<Camera>();
  }
  void TearDown() override { SortingLayers::Reset(); }
  TestGame game;
};

class NamedOverlay : public CanvasOverlay {
 public:
  NamedOverlay(std::string n, int order) : name(std::move(n)), order(order) {}
  void DrawOverlay(Renderer2D&) override {
    drawn.push_back(name);
    // Changes the overlay list while RenderSystem is drawing from it. The overlays after this one
    // must still be drawn in the same frame.
    if (removeSelf) RenderSystem::RemoveOverlay(this);
  }
  int overlayOrder() const override { return order; }
  std::string name;
  int order;
  bool removeSelf = false;
};

}  // namespace

TEST_F(RenderOrder, LayerFirstThenOrderThenCreation) {
  Probe("tank", "Tanks", -5);
  Probe("sky", "Background", 10);
  Probe("fxLate", "Effects", 1);
  Probe("fxEarly", "Effects", 0);
  Probe("mystery", "NoSuchLayer", 0);  // drawn as Default
  // Same layer and order as the mystery probe once that falls back to Default, so creation order
  // decides and this one comes second.
  Probe("default2", "Default", 0);
  Probe("default1", "Default", -1);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"sky", "default1", "mystery", "default2", "tank",
                                                   "fxEarly", "fxLate"}));
}

TEST_F(RenderOrder, AddedLayersTakeTheirPlaceByName) {
  SortingLayers::AddBelow("Back Platform", "Ground");
  SortingLayers::AddAbove("Front Platform", "Ground");
  // A plain Add puts a new name at the end of the list, above Foreground.
  SortingLayers::Add("Overlay");
  SortingLayers::Add("Ground");  // already there: unchanged
  EXPECT_EQ(SortingLayers::names(),
            (std::vector<std::string>{"Background", "Parallax", "Back Platform", "Ground",
                                      "Front Platform", "Default", "Tanks", "Effects", "Foreground",
                                      "Overlay"}));
  // Created in an order that differs from the expected one, so creation order cannot make the
  // check pass.
  Probe("front", "Front Platform", 0);
  Probe("back", "Back Platform", 0);
  Probe("ground", "Ground", 0);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"back", "ground", "front"}));
}

TEST_F(RenderOrder, SortingGroupDrawsItsChildrenTogether) {
  // Two tanks on the same layer: each tank's parts stay together even though the parts'
  // own orders interleave.
  auto* tankA = GameObject::Create("tankA");
  auto* groupA = tankA->AddComponent<SortingGroup>();
  groupA->sortingLayerName = "Tanks";
  groupA->sortingOrder = 2;
  auto* tankB = GameObject::Create("tankB");
  auto* groupB = tankB->AddComponent<SortingGroup>();
  groupB->sortingLayerName = "Tanks";
  groupB->sortingOrder = 1;
  Probe("a.wheel", "Default", 5, tankA->transform());
  Probe("a.hull", "Default", 0, tankA->transform());
  // Foreground lies above Tanks, yet this wheel is drawn before tank A: inside a group, a part's
  // layer and order rank it only against the group's other parts.
  Probe("b.wheel", "Foreground", 5, tankB->transform());
  Probe("b.hull", "Default", 0, tankB->transform());
  Probe("loose", "Tanks", 1);  // same key as group B, made later: after it
  Probe("shell", "Effects", 0);
  EXPECT_EQ(DrawOrder(),
            (std::vector<std::string>{"b.hull", "b.wheel", "loose", "a.hull", "a.wheel", "shell"}));
  // The parts of tank A now count with their own layer, Default, which lies below Tanks, so they
  // move from near the end to the front. Group B still holds together.
  groupA->SetEnabled(false);  // a disabled group no longer gathers its children
  EXPECT_EQ(DrawOrder(),
            (std::vector<std::string>{"a.hull", "a.wheel", "b.hull", "b.wheel", "loose", "shell"}));
}

TEST_F(RenderOrder, OnlyEnabledRenderersInViewDraw) {
  Probe("here", "Default", 0);
  Probe("far", "Default", 0)->transform()->SetLocalPosition({100, 0, 0});
  Probe("off", "Default", 0)->SetEnabled(false);
  // Switches off the whole object, where the probe above loses only its component; either is
  // enough to keep a renderer out of the frame.
  auto* hidden = Probe("hidden", "Default", 0);
  hidden->gameObject()->SetActive(false);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"here"}));
}

TEST_F(RenderOrder, OverlaysDrawOverTheWorldInOverlayOrder) {
  Probe("world", "Foreground", 100);
  NamedOverlay hud("hud", 0), fade("fade", 10), popup("popup", 5);
  // Added in neither drawing order nor its reverse, so the result 0, 5, 10 must come from
  // overlayOrder. The world probe's order of 100 does not lift it above the overlays.
  RenderSystem::AddOverlay(&fade);
  RenderSystem::AddOverlay(&hud);
  RenderSystem::AddOverlay(&popup);
  RenderSystem::AddOverlay(&hud);  // twice: still drawn once
  popup.removeSelf = true;
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"world", "hud", "popup", "fade"}));
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"world", "hud", "fade"}));
  // The overlays live on this test's stack and RenderSystem keeps their addresses between frames,
  // so they have to be taken out before the test returns. The popup has already removed itself.
  RenderSystem::RemoveOverlay(&hud);
  RenderSystem::RemoveOverlay(&fade);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"world"}));
}
