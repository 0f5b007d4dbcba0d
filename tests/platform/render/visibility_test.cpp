#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "support/test_game.h"

namespace {

class Box : public Renderer {
 public:
  Bounds bounds() const override { return Bounds::FromCenterSize(transform()->position(), {2, 2}); }
  void Draw(const RenderView&) override {}
};

class Watcher : public Component {
 public:
  int seen = 0, lost = 0;
  void OnBecameVisible() override { ++seen; }
  void OnBecameInvisible() override { ++lost; }
};

}  // namespace

TEST(Visibility, CallbacksFollowTheCameraOncePerChange) {
  TestGame game;
  auto* camGo = GameObject::Create("Camera");
  camGo->AddComponent<Camera>();  // 14 units high, about 24.9 wide at 1280x720
  auto* thing = GameObject::Create("Thing");
  thing->transform()->SetLocalPosition({30, 0, 0});
  auto* box = thing->AddComponent<Box>();
  auto* w = thing->AddComponent<Watcher>();

  game.RunFrames(2);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(w->seen, 0);  // never seen: no callback at all

  // The view reaches x = 20 + 12.44; the box starts at 29.
  camGo->transform()->SetLocalPosition({20, 0, -20});
  game.RunFrames(3);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(w->seen, 1);
  EXPECT_EQ(w->lost, 0);

  camGo->transform()->SetLocalPosition({0, 0, -20});
  game.RunFrames(3);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(w->seen, 1);
  EXPECT_EQ(w->lost, 1);

  // Visible again, then the renderer is switched off: that also counts as leaving the view.
  camGo->transform()->SetLocalPosition({30, 0, -20});
  game.RunFrames(1);
  box->SetEnabled(false);
  game.RunFrames(2);
  EXPECT_EQ(w->seen, 2);
  EXPECT_EQ(w->lost, 2);
}

TEST(Visibility, AnyCameraKeepsARendererVisible) {
  TestGame game;
  auto* left = GameObject::Create("Left")->AddComponent<Camera>();
  auto* right = GameObject::Create("Right")->AddComponent<Camera>();
  right->transform()->SetLocalPosition({50, 0, -20});
  auto* thing = GameObject::Create("Thing");
  thing->transform()->SetLocalPosition({50, 0, 0});
  thing->AddComponent<Box>();
  auto* w = thing->AddComponent<Watcher>();
  game.RunFrames(1);
  EXPECT_EQ(w->seen, 1);
  left->transform()->SetLocalPosition({50, 0, -20});  // both cameras see it now
  game.RunFrames(1);
  right->gameObject()->SetActive(false);  // one still does
  game.RunFrames(1);
  EXPECT_EQ(w->seen, 1);
  EXPECT_EQ(w->lost, 0);
  left->SetEnabled(false);
  game.RunFrames(1);
  EXPECT_EQ(w->lost, 1);
}
