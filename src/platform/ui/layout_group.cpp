/*
 * Measures a row or column of child rectangles and arranges them. The preferred-size methods and
 * SetLayout add up the same padding, spacing and child sizes, with vertical_ deciding which axis
 * sums and which takes the largest. SetLayout first settles a size for each child, then walks an
 * offset along the main axis and writes anchors, sizeDelta and anchoredPosition. These reach a
 * child's Transform only when its position is next synced, so LayoutRebuilder runs the group
 * before it goes down to the children.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace {

// Tests activeSelf, so a hidden ancestor does not empty the list. Order changes neither sums nor
// maxima, so only SetLayout passes the reverse flag.
std::vector<RectTransform*> LayoutChildren(const Transform* t, bool reverse) {
  std::vector<RectTransform*> out;
  for (int i = 0; i < t->childCount(); ++i) {
    auto* rt = dynamic_cast<RectTransform*>(t->GetChild(i));
    if (rt && rt->gameObject()->activeSelf()) out.push_back(rt);
  }
  if (reverse) std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

float LayoutGroup::preferredWidth() const {
  auto kids = LayoutChildren(transform(), false);
  float sum = 0, most = 0;
  for (auto* k : kids) {
    float w = childControlWidth ? LayoutUtility::GetPreferredSize(k, 0) : k->rect().width;
    sum += w;
    most = std::max(most, w);
  }
  if (vertical_) return padding.horizontal() + most;
  // size() is unsigned: without the empty check, 0 - 1 would wrap to a huge gap count. Three
  // children with spacing 10 give 20.
  float gaps = kids.empty() ? 0 : spacing * static_cast<float>(kids.size() - 1);
  return padding.horizontal() + sum + gaps;
}

float LayoutGroup::preferredHeight() const {
  auto kids = LayoutChildren(transform(), false);
  float sum = 0, most = 0;
  for (auto* k : kids) {
    float h = childControlHeight ? LayoutUtility::GetPreferredSize(k, 1) : k->rect().height;
    sum += h;
    most = std::max(most, h);
  }
  if (!vertical_) return padding.vertical() + most;
  float gaps = kids.empty() ? 0 : spacing * static_cast<float>(kids.size() - 1);
  return padding.vertical() + sum + gaps;
}

void LayoutGroup::SetLayout() {
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (!self) return;
  Rect r = self->rect();
  auto kids = LayoutChildren(transform(), reverseArrangement);
  // Must come before the size() - 1 below, for the same reason as in the preferred sizes.
  if (kids.empty()) return;
  const int main = vertical_ ? 1 : 0;
  const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
  const float mainRoom = vertical_ ? r.height - padding.vertical() : r.width - padding.horizontal();
  const float crossRoom =
      vertical_ ? r.width - padding.horizontal() : r.height - padding.vertical();

  std::vector<float> mainSize(kids.size()), crossSize(kids.size());
  float total = spacing * static_cast<float>(kids.size() - 1);
  for (size_t i = 0; i < kids.size(); ++i) {
    Rect kr = kids[i]->rect();
    float m = vertical_ ? kr.height : kr.width;
    float c = vertical_ ? kr.width : kr.height;
    if (controlMain) m = LayoutUtility::GetPreferredSize(kids[i], main);
    if (controlCross)
      c = expandCross ? crossRoom : LayoutUtility::GetPreferredSize(kids[i], 1 - main);
    mainSize[i] = m;
    crossSize[i] = c;
    total += m;
  }
  // Only spare room is shared out; an overfull row keeps its sizes and runs over. With room 300,
  // spacing 10 and children of 80 and 120, total is 210, so each gets 45 more: 125 and 165.
  if (controlMain && expandMain && total < mainRoom) {
    float extra = (mainRoom - total) / static_cast<float>(kids.size());
    for (auto& m : mainSize) m += extra;
    total = mainRoom;
  }

  // Offsets measured from the top left corner, x right and y down.
  float alignMain = vertical_ ? AnchorFromTop(childAlignment) : AnchorX(childAlignment);
  float alignCross = vertical_ ? AnchorX(childAlignment) : AnchorFromTop(childAlignment);
  float pos = (vertical_ ? padding.top : padding.left) + (mainRoom - total) * alignMain;
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform* k = kids[i];
    float cross =
        (vertical_ ? padding.left : padding.top) + (crossRoom - crossSize[i]) * alignCross;
    float x = vertical_ ? cross : pos;
    float y = vertical_ ? pos : cross;
    float w = vertical_ ? crossSize[i] : mainSize[i];
    float h = vertical_ ? mainSize[i] : crossSize[i];
    // Both anchors sit on the parent's top left corner, so sizeDelta is the child's full size.
    k->anchorMin = k->anchorMax = {0, 1};
    k->sizeDelta = {w, h};
    // Turns the top left offset into the pivot's position, y up. A 100 by 40 child at x 10, y 20
    // with a centred pivot gets (60, -40).
    k->anchoredPosition = {x + w * k->pivot.x, -y - h * (1 - k->pivot.y)};
    pos += mainSize[i] + spacing;
  }
}
