#pragma once
// Places the active children of an object in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup): padding inside the edges, spacing between children, the block aligned
// by childAlignment. With childControlWidth/Height the group also sets the children's sizes
// (their preferred size, or an equal share of the room with childForceExpand).

#include "platform/core/component.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/text_anchor.h"

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  /// Canvas units between neighbours.
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  /// Positions (and with the control flags, sizes) the children now.
  void SetLayout();
  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, LayoutGroup> {
 public:
  HorizontalLayoutGroup() : Cloneable(false) {}
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, LayoutGroup> {
 public:
  VerticalLayoutGroup() : Cloneable(true) {}
};
