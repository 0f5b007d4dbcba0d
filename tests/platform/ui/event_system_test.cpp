#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/button_extension.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "ui_fixture.h"

namespace {

class EventSystemTest : public UiFixture {
 protected:
  Button* MakeButton(Transform* parent, float x, float y, float w, float h, int* clicks) {
    Image* img = ImageBox(parent, x, y, w, h);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  GameObject* HitAt(float x, float y) { return EventSystem::RaycastScreen({x, 1080 - y}); }
};

TEST_F(EventSystemTest, TopmostCanvasAndLastSiblingTakeThePointer) {
  // A full-screen panel on one canvas, a button on another; the higher sortingOrder is on top.
  struct Case {
    int panelOrder, buttonOrder;
    bool clicked;
  };
  for (Case c : {Case{0, 5, true}, Case{5, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "panel " << c.panelOrder << " button " << c.buttonOrder);
    Engine::Get().Reset();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* panelCanvas = MakeCanvas("Panels", c.panelOrder);
    Canvas* buttonCanvas = MakeCanvas("Buttons", c.buttonOrder);
    Image* panel = ImageBox(panelCanvas->transform(), 0, 0, 1920, 1080);
    int clicks = 0;
    MakeButton(buttonCanvas->transform(), 100, 100, 200, 80, &clicks);
    Tap(150, 120);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    EXPECT_EQ(HitAt(150, 120) == panel->gameObject(), !c.clicked);
    // Outside the button the panel is hit either way.
    EXPECT_EQ(HitAt(900, 900), panel->gameObject());
  }
}

TEST_F(EventSystemTest, RaycastTargetsBlockWhatLiesUnder) {
  int clicks = 0;
  Button* b = MakeButton(root(), 100, 100, 200, 80, &clicks);
  // A later sibling covering the button blocks it...
  Image* cover = ImageBox(root(), 0, 0, 500, 500);
  Tap(150, 120);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(HitAt(150, 120), cover->gameObject());
  // ...unless it is no raycast target,
  cover->raycastTarget = false;
  Tap(150, 120);
  EXPECT_EQ(clicks, 1);
  // or its group lets the pointer through.
  cover->raycastTarget = true;
  cover->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap(150, 120);
  EXPECT_EQ(clicks, 2);
  // A child label of the button hands the click to the button.
  Image* label = ImageBox(b->transform(), 10, 10, 50, 20);
  EXPECT_EQ(HitAt(115, 115), label->gameObject());
  Tap(115, 115);
  EXPECT_EQ(clicks, 3);
  // A clip hides (and unhits) the part of a child outside it.
  b->gameObject()->AddComponent<RectMask2D>();
  label->rectTransform()->anchoredPosition = {-50, 10};  // x 50..100, left of the button
  EXPECT_EQ(HitAt(60, 115), nullptr);
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheButtonWithOnePointer) {
  int clicks = 0;
  Button* b = MakeButton(root(), 100, 100, 200, 80, &clicks);
  using T = PointerEvent::Type;
  Pointer(T::Down, 150, 120);
  Pointer(T::Up, 900, 900);  // released elsewhere
  EXPECT_EQ(clicks, 0);
  Pointer(T::Down, 900, 900);
  Pointer(T::Up, 150, 120);  // pressed elsewhere
  EXPECT_EQ(clicks, 0);
  Pointer(T::Down, 150, 120, 1);
  Pointer(T::Up, 150, 120, 2);  // another finger
  EXPECT_EQ(clicks, 0);
  Pointer(T::Up, 150, 120, 1);
  EXPECT_EQ(clicks, 1);
  // Two fingers on two buttons at once click both.
  int other = 0;
  MakeButton(root(), 600, 100, 200, 80, &other);
  Pointer(T::Down, 150, 120, 3);
  Pointer(T::Down, 650, 120, 4);
  Pointer(T::Up, 650, 120, 4);
  Pointer(T::Up, 150, 120, 3);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(other, 1);
  // A lifted finger stops highlighting its button at the next pass (the mouse is away).
  Pointer(T::Move, 900, 900);
  events->Process({});
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);
}

TEST_F(EventSystemTest, DisabledButtonsIgnoreClicks) {
  int clicks = 0;
  Button* b = MakeButton(root(), 100, 100, 200, 80, &clicks);
  b->interactable = false;
  Tap(150, 120);
  b->Press();
  EXPECT_EQ(clicks, 0);
  // It still blocks the pointer: a disabled button is not a hole in the panel.
  EXPECT_EQ(HitAt(150, 120), b->gameObject());
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
  b->LateUpdate();
  EXPECT_EQ(b->targetGraphic->tint(), b->colors.disabledColor);

  b->interactable = true;
  auto* group = b->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(150, 120);
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  b->SetEnabled(false);
  Tap(150, 120);
  EXPECT_EQ(clicks, 0);
  b->SetEnabled(true);
  Tap(150, 120);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonExtensionPassesEachButtonsParameter) {
  std::vector<int> got;
  int unused = 0;
  std::vector<Button*> cells;
  for (int i = 0; i < 3; ++i) {
    Button* b = MakeButton(root(), 100 + 300.0f * i, 100, 200, 80, &unused);
    ButtonExtension::AddEventListener(b, i * 10 + 7, [&got](int p) { got.push_back(p); });
    cells.push_back(b);
  }
  Tap(750, 120);  // the third cell
  Tap(150, 120);  // the first
  EXPECT_EQ(got, (std::vector<int>{27, 7}));
  ButtonExtension::AddEventListener(nullptr, 1, [&got](int p) { got.push_back(p); });
  cells[1]->onClick.RemoveAllListeners();
  Tap(450, 120);
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(EventSystemTest, PointerOverInterfaceAndSubmit) {
  int clicks = 0;
  Button* b = MakeButton(root(), 100, 100, 200, 80, &clicks);
  using T = PointerEvent::Type;
  Pointer(T::Move, 900, 900);
  EXPECT_FALSE(events->IsPointerOverGameObject());
  Pointer(T::Move, 150, 120);
  EXPECT_TRUE(events->IsPointerOverGameObject());
  EXPECT_TRUE(events->IsPointerOverGameObject(0));
  EXPECT_FALSE(events->IsPointerOverGameObject(3));
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Highlighted);
  Pointer(T::Down, 150, 120);
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
  Pointer(T::Up, 150, 120);
  EXPECT_EQ(events->currentSelectedGameObject(), b->gameObject());

  // Canvas-space events (input scripts) are scaled from the reference size.
  PointerEvent e;
  e.canvasSpace = true;
  e.position = {150, 1080 - 120};
  e.type = T::Down;
  Canvas::SetFallbackScreenSize({960, 540});
  EXPECT_EQ(events->ToScreen(e), Vector2(75, 480));
  events->Process({e});
  e.type = T::Up;
  events->Process({e});
  EXPECT_EQ(clicks, 2);
}

}  // namespace
