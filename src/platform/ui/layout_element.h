#pragma once
// Sizes that row layouts and size fitters ask of a child: a text label's rendered size, a nested
// row's total. Objects without one of these offer their current rectangle size.

class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  /// Canvas units.
  virtual float preferredWidth() const = 0;
  virtual float preferredHeight() const = 0;
};

namespace LayoutUtility {
/// axis 0 horizontal, 1 vertical; canvas units.
float GetPreferredSize(const RectTransform* rt, int axis);
}  // namespace LayoutUtility
