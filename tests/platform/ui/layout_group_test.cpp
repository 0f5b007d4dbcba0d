#include "platform/ui/layout_group.h"

#include <gtest/gtest.h>

#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace {

class LayoutGroupTest : public UiFixture {
 protected:
  // A 1000 x 300 row at canvas (0, 0) with children of the given widths, 100 high.
  RectTransform* Row(std::initializer_list<float> widths) {
    RectTransform* row = Box(root(), 0, 0, 1000, 300, "Row");
    for (float w : widths) CreateUIObject("Cell", row)->sizeDelta = {w, 100};
    return row;
  }
  static Rect Child(RectTransform* row, int i) {
    return dynamic_cast<RectTransform*>(row->GetChild(i))->worldRect();
  }
};

TEST_F(LayoutGroupTest, RowPlacesChildrenWithPaddingAndSpacing) {
  RectTransform* row = Row({100, 200, 50});
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->padding = {10, 20, 30, 40};  // left, right, top, bottom
  h->spacing = 5;
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // Upper left: x from the left padding, the top 30 below the row's top edge (300).
  EXPECT_NEAR(Child(row, 0).x, 10, 1e-3f);
  EXPECT_NEAR(Child(row, 0).y + 100, 270, 1e-3f);
  EXPECT_NEAR(Child(row, 1).x, 10 + 100 + 5, 1e-3f);
  EXPECT_NEAR(Child(row, 2).x, 10 + 100 + 5 + 200 + 5, 1e-3f);
  EXPECT_FLOAT_EQ(h->preferredWidth(), 10 + 20 + 350 + 10);

  // Centred in the room between the paddings: (1000 - 30 - 360) / 2 in from the left padding,
  // and (300 - 70 - 100) / 2 below the top padding.
  h->childAlignment = TextAnchor::MiddleCenter;
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  EXPECT_NEAR(Child(row, 0).x, 10 + 305, 1e-3f);
  EXPECT_NEAR(Child(row, 0).y + 100, 300 - 30 - 65, 1e-3f);
  // Lower right, children reversed.
  h->childAlignment = TextAnchor::LowerRight;
  h->reverseArrangement = true;
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  EXPECT_NEAR(Child(row, 0).x + 100, 1000 - 20, 1e-3f);
  EXPECT_NEAR(Child(row, 0).y, 40, 1e-3f);
  EXPECT_NEAR(Child(row, 2).x, 1000 - 20 - 100 - 5 - 200 - 5 - 50, 1e-3f);

  // Inactive children take no room.
  h->reverseArrangement = false;
  h->childAlignment = TextAnchor::UpperLeft;
  row->GetChild(0)->gameObject()->SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  EXPECT_NEAR(Child(row, 1).x, 10, 1e-3f);
}

TEST_F(LayoutGroupTest, ColumnControlsChildSizes) {
  RectTransform* col = Row({100, 200});
  auto* v = col->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->padding = {10, 10, 10, 10};
  v->spacing = 20;
  v->childControlWidth = v->childForceExpandWidth = true;
  v->childControlHeight = v->childForceExpandHeight = true;
  LayoutRebuilder::ForceRebuildLayoutImmediate(col);
  // Width fills the room. Of the 280 of height inside the padding, 20 is spacing and 200 the
  // children's preferred heights: the 60 left is shared, 30 each.
  Rect a = Child(col, 0), b = Child(col, 1);
  EXPECT_NEAR(a.width, 980, 1e-3f);
  EXPECT_NEAR(a.height, 130, 1e-3f);
  EXPECT_NEAR(a.y + a.height, 290, 1e-3f);
  EXPECT_NEAR(b.y + b.height, 290 - 130 - 20, 1e-3f);
  EXPECT_NEAR(b.x, 10, 1e-3f);
}

TEST_F(LayoutGroupTest, FitterSizesARowToItsChildrenAndALabelToItsText) {
  RectTransform* row = Row({100, 200, 50});
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->padding.left = h->padding.right = 30;
  h->spacing = 15;
  auto* fit = row->gameObject()->AddComponent<ContentSizeFitter>();
  fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  canvas->Refresh({1920, 1080});
  EXPECT_FLOAT_EQ(row->rect().width, 60 + 350 + 30);

  RectTransform* label = Box(root(), 0, 500, 10, 50, "Label");
  auto* t = label->gameObject()->AddComponent<Text>();
  t->text = "12345";
  label->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(label);
  EXPECT_FLOAT_EQ(label->rect().width, t->preferredWidth());
  EXPECT_GT(label->rect().width, 50);
}

}  // namespace
