/*
 * Exercises toggles, toggle groups, a slider and a dropdown through the same pointer path a player
 * uses, together with direct calls to their setters. The fixture's Tap and Pointer turn canvas
 * points into events for the event system, and the tests then read the widget's state, its visuals
 * and what its listeners heard. Positions matter: a tap only works if it falls inside a box laid
 * out earlier in the same test.
 */
#include <gtest/gtest.h>

#include "platform/core/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "ui_fixture.h"

namespace {

using WidgetsTest = UiFixture;

TEST_F(WidgetsTest, TogglesFlipAndGroupsKeepOneOn) {
  ToggleGroup* group = CreateUIObject("Group", root())->gameObject()->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    // The boxes start at x 100, 300 and 500 and are 100 wide, so taps at x 150 and 550 hit the
    // first and the third.
    Image* bg = ImageBox(root(), 100 + 200.0f * i, 100, 100, 100);
    auto* tg = bg->gameObject()->AddComponent<Toggle>();
    Image* check = ImageBox(bg->transform(), 10, 10, 80, 80);
    tg->graphic = check;
    // i is captured by value so that each listener counts in its own slot; changes is captured by
    // reference and is never resized.
    tg->onValueChanged.AddListener([&changes, i](bool) { ++changes[i]; });
    t.push_back(tg);
  }
  Tap(150, 150);
  EXPECT_TRUE(t[0]->isOn());
  EXPECT_TRUE(t[0]->graphic->enabled());
  Tap(150, 150);
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_FALSE(t[0]->graphic->enabled());
  // One notification for switching on and one for switching off.
  EXPECT_EQ(changes[0], 2);

  // All three are off at this point, so joining the group starts with no toggle on.
  for (auto* tg : t) tg->SetGroup(group);
  t[1]->SetIsOn(true);
  Tap(550, 150);  // the third
  EXPECT_FALSE(t[1]->isOn());
  EXPECT_TRUE(t[2]->isOn());
  Tap(550, 150);  // the only one on stays on
  EXPECT_TRUE(t[2]->isOn());
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[2]});
  // With this set, tapping the active toggle may leave the group with none on.
  group->allowSwitchOff = true;
  Tap(550, 150);
  EXPECT_FALSE(group->AnyTogglesOn());
  // The toggle is already off, so a tap that still got through would show as on.
  t[0]->interactable = false;
  Tap(150, 150);
  EXPECT_FALSE(t[0]->isOn());
}

TEST_F(WidgetsTest, CopiedTogglePanelsKeepTheirOwnGroups) {
  // A settings panel made once and copied: each copy's group rules only its own toggles.
  RectTransform* panel = CreateUIObject("Panel", root());
  auto* group = panel->gameObject()->AddComponent<ToggleGroup>();
  for (int i = 0; i < 2; ++i) {
    Image* bg = ImageBox(panel, 100.0f * i, 0, 80, 80);
    bg->gameObject()->AddComponent<Toggle>()->SetGroup(group);
  }
  GameObject* copy = Instantiate(panel->gameObject(), root());
  auto copyToggles = copy->GetComponentsInChildren<Toggle>();
  ASSERT_EQ(copyToggles.size(), 2u);
  auto* copyGroup = copy->GetComponent<ToggleGroup>();
  ASSERT_NE(copyGroup, group);
  // Each copied toggle is tied to the group found on its own panel, which the check above shows is
  // a different object from the original's.
  for (Toggle* t : copyToggles) t->SetGroup(copyGroup);
  copyToggles[0]->SetIsOn(true);
  auto originals = panel->gameObject()->GetComponentsInChildren<Toggle>();
  originals[1]->SetIsOn(true);
  EXPECT_TRUE(copyToggles[0]->isOn());  // the original's group did not switch it off
  // With the copy gone, the original group must go on ruling its own two toggles and list no
  // others.
  DestroyImmediate(copy);
  originals[0]->SetIsOn(true);
  EXPECT_FALSE(originals[1]->isOn());
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{originals[0]});
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsThePointer) {
  RectTransform* rt = Box(root(), 100, 100, 400, 40, "Slider");
  rt->gameObject()->AddComponent<Image>();
  auto* s = rt->gameObject()->AddComponent<Slider>();
  RectTransform* fill = CreateUIObject("Fill", rt);
  RectTransform* handleArea = CreateUIObject("Handle Area", rt);
  // The handle's anchors are fractions of this area, so stretching it makes them fractions of the
  // whole bar.
  handleArea->StretchToParent();
  RectTransform* handle = CreateUIObject("Handle", handleArea);
  s->fillRect = fill;
  s->handleRect = handle;
  s->minValue = 10;
  s->maxValue = 20;
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  s->SetValue(12.5f);
  // (12.5 - 10) / (20 - 10) = 0.25, which also sets the fill's right anchor and the handle's
  // anchor.
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.25f);
  s->SetValue(99);
  EXPECT_FLOAT_EQ(s->value(), 20);
  s->wholeNumbers = true;
  s->SetValue(14.4f);
  EXPECT_FLOAT_EQ(s->value(), 14);
  s->SetValueWithoutNotify(15);
  // The listener hears the clamped 20 and the rounded 14, not the 99 and 14.4 passed in, and the
  // silent 15 is absent.
  EXPECT_EQ(heard, (std::vector<float>{12.5f, 20, 14}));

  // Press at 3/4 of the bar, drag to the start.
  Pointer(PointerEvent::Type::Down, 400, 120);
  // x 400 is (400 - 100) / 400 = 0.75 of the bar, which gives 10 + 0.75 * 10 = 17.5 before
  // rounding.
  EXPECT_FLOAT_EQ(s->value(), 18);  // 17.5 rounds to the even neighbour
  Pointer(PointerEvent::Type::Move, 50, 120);
  // x 50 lies left of the bar's start at 100, so the drag is clamped to the minimum.
  EXPECT_FLOAT_EQ(s->value(), 10);
  Pointer(PointerEvent::Type::Up, 50, 120);
}

TEST_F(WidgetsTest, DropdownOpensAListAndPicks) {
  RectTransform* rt = Box(root(), 100, 500, 300, 60, "Language");
  rt->gameObject()->AddComponent<Image>();
  auto* d = rt->gameObject()->AddComponent<Dropdown>();
  RectTransform* cap = CreateUIObject("Label", rt);
  cap->StretchToParent();
  d->captionText = cap->gameObject()->AddComponent<Text>();
  d->AddOptions({"English", "Русский"});
  EXPECT_EQ(d->captionText->text, "English");
  // -1 is no valid option index, so it shows whether the listener ran.
  int picked = -1;
  d->onValueChanged.AddListener([&](int v) { picked = v; });

  Tap(150, 530);
  ASSERT_TRUE(d->isExpanded());
  ASSERT_EQ(d->itemButtons().size(), 2u);
  // Items hang below the dropdown, itemHeight each: the second spans y 380..440.
  Tap(150, 410);
  // The first item spans y 440..500, so the tap at 410 falls in the second: picking it closes the
  // list, sets the value and notifies.
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(d->value(), 1);
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(d->captionText->text, "Русский");

  // A click outside the open list closes it without a change.
  Tap(150, 530);
  ASSERT_TRUE(d->isExpanded());
  Tap(1500, 900);
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(d->value(), 1);
  d->SetValue(7);
  // 7 is past the two options and is clamped to the last index, 1.
  EXPECT_EQ(d->value(), 1);
  d->options[1].text = "Russian";
  // The option's text was edited in place; this call brings the caption in line with it.
  d->RefreshShownValue();
  EXPECT_EQ(d->captionText->text, "Russian");
}

}  // namespace
