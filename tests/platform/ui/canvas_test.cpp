#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text.h"
#include "recording_renderer.h"
#include "support/test_game.h"
#include "ui_fixture.h"

namespace {

using CanvasTest = UiFixture;

TEST_F(CanvasTest, DrawsInTreeOrderWithGroupAlphaAndClips) {
  Image* back = ImageBox(root(), 0, 0, 1920, 1080);
  back->color = Color(0, 0, 1, 1);
  Image* list = ImageBox(root(), 100, 100, 400, 200);
  list->gameObject()->AddComponent<RectMask2D>();
  auto* group = list->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Image* row = ImageBox(list->transform(), -50, 20, 600, 50);
  row->color = Color(1, 1, 1, 0.8f);
  Image* after = ImageBox(root(), 0, 0, 10, 10);

  RecordingRenderer r(1920, 1080);
  canvas->DrawOverlay(r);
  ASSERT_EQ(r.draws.size(), 4u);
  EXPECT_EQ(r.draws[0].vertices[0].color, Color(0, 0, 1, 1));
  EXPECT_FALSE(r.draws[0].clipped);
  EXPECT_NEAR(r.draws[1].vertices[0].color.a, 0.5f, 1e-6f);
  // The row is drawn whole but clipped to the list: x 100..500, pixel y 780..980.
  ASSERT_TRUE(r.draws[2].clipped);
  EXPECT_NEAR(r.draws[2].clip.x, 100, 1e-3f);
  EXPECT_NEAR(r.draws[2].clip.y, 780, 1e-3f);
  EXPECT_NEAR(r.draws[2].clip.width, 400, 1e-3f);
  EXPECT_NEAR(r.draws[2].clip.height, 200, 1e-3f);
  EXPECT_NEAR(r.draws[2].vertices[0].color.a, 0.4f, 1e-6f);
  // The clip ends with the list's branch.
  EXPECT_FALSE(r.draws[3].clipped);

  // A mask that hides its own picture still clips; inactive and disabled graphics are skipped.
  list->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  after->gameObject()->SetActive(false);
  back->SetEnabled(false);
  r.draws.clear();
  canvas->DrawOverlay(r);
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_TRUE(r.draws[0].clipped);
}

TEST_F(CanvasTest, WrappedTextKeepsItsBreaksAtEveryScale) {
  RectTransform* rt = Box(root(), 100, 100, 260, 300, "Label");
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = "Coins 1500 and Diamonds 20";
  t->fontSize = 40;
  float h = t->preferredHeight();
  for (Vector2 size : {Vector2{1920, 1080}, Vector2{1280, 720}, Vector2{2560, 1440}}) {
    RecordingRenderer r(static_cast<int>(size.x), static_cast<int>(size.y));
    canvas->DrawOverlay(r);
    ASSERT_EQ(r.draws.size(), 1u);
    float scale = canvas->scaleFactor();
    // Same lines: the drawn block is the measured height to within a pixel or two of hinting.
    EXPECT_NEAR(r.draws[0].Bounds().height / scale, h, 3.0f / scale) << size.x;
  }
}

TEST(CanvasInGame, ScriptedTapsClickButtonsThroughTheFrameLoop) {
  TestGame game;
  RectTransform* root = CreateUIObject("Hud");
  root->gameObject()->AddComponent<Canvas>();
  root->gameObject()->AddComponent<CanvasScaler>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  // Lower right corner of the 1920 x 1080 reference layout.
  RectTransform* b = CreateUIObject("Fire", root);
  b->anchorMin = b->anchorMax = b->pivot = {1, 0};
  b->anchoredPosition = {-40, 40};
  b->sizeDelta = {200, 200};
  b->gameObject()->AddComponent<Image>();
  int clicks = 0;
  b->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  game.RunFrames(2);

  // Input scripts tap in reference units, y down: (1780, 940) is inside the button.
  for (auto type : {PointerEvent::Type::Down, PointerEvent::Type::Up}) {
    PointerEvent e;
    e.type = type;
    e.position = {1780, 940};
    e.canvasSpace = true;
    Input::PushPointer(e);
    game.RunFrames(1);
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
  // The pressed button is now selected: the Submit control presses it again.
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), b->gameObject());
  game.Press("Submit");
  game.RunFrames(1);
  game.Release("Submit");
  game.RunFrames(1);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
