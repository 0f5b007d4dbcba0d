/*
 * Applies preferred sizes to its own rectangle, one axis at a time.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"

void ContentSizeFitter::SetLayout() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return;
  if (horizontalFit == FitMode::PreferredSize)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                  LayoutUtility::GetPreferredSize(rt, 0));
  // The height is asked for after the width has been set, so content that wraps can be measured at
  // its new width.
  if (verticalFit == FitMode::PreferredSize)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                  LayoutUtility::GetPreferredSize(rt, 1));
}
