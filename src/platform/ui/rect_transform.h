#pragma once
// Placement of an interface element inside its parent's rectangle. Canvas units, y up; a root
// canvas spans (0, 0) to its size, so world points of interface objects are canvas units.
//
// The pivot of the element sits at lerp(anchor point min, anchor point max, pivot) plus
// anchoredPosition, where the anchor points are the parent rectangle at anchorMin and anchorMax;
// the size is the parent size times (anchorMax - anchorMin) plus sizeDelta.

#include <memory>

#include "platform/core/math.h"
#include "platform/core/transform.h"

class RectTransform : public Cloneable<RectTransform, Transform> {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  /// 0..1 of the parent rectangle.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  /// 0..1 of this rectangle; the point that anchoredPosition places and that rotation turns about.
  Vector2 pivot{0.5f, 0.5f};
  /// Canvas units added to the anchored size.
  Vector2 sizeDelta{100, 100};
  /// Canvas units from the anchor reference point to the pivot.
  Vector2 anchoredPosition;

  /// This element's rectangle in its own local space (x, y the lower left corner).
  Rect rect() const;
  /// Corners in canvas units: lower left, upper left, upper right, lower right.
  void GetWorldCorners(Vector3 out[4]) const;
  /// Axis-aligned bounds of the world corners, canvas units.
  Rect worldRect() const;
  /// The same as the element stands now, for callers that have just laid its canvas out (the
  /// others bring the chain of parents up to date first).
  Rect placedWorldRect() const;

  /// Keeps the anchors and sets sizeDelta so the size on that axis becomes size.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Lower left corner relative to the lower left anchor; upper right relative to the upper right.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  /// Stretches over the whole parent (anchors 0..1, no offsets).
  void StretchToParent();

  /// The point, in the parent's local space, that anchoredPosition is measured from.
  Vector2 anchorReference() const;
  /// Places localPosition from the anchors. When localPosition was moved from outside (a tween)
  /// since the last sync, anchoredPosition follows it instead.
  void SyncPosition();
  /// SyncPosition and rect() for a parent whose rect is already known (a layout going down the
  /// tree works each one out once).
  void SyncPositionIn(const Rect& parentRect);
  Rect RectIn(const Rect& parentRect) const;
  /// SyncPosition from the outermost interface parent down to this element.
  void SyncChain() const;
  /// The parent when it is an interface element, else null.
  RectTransform* parentRect() const;

 private:
  void PlacedCorners(Vector3 out[4]) const;
  Vector2 AnchorReferenceIn(const Rect& parentRect) const;
  // The parent's kind, remembered while that parent lives (layout asks for it constantly).
  mutable const Transform* parentKey_ = nullptr;
  mutable std::weak_ptr<char> parentLife_;
  mutable RectTransform* parentRect_ = nullptr;
  Vector2 lastAnchored_{1e30f, 1e30f};
  Vector2 lastLocal_{1e30f, 1e30f};
};

/// Conversions between output pixels (y down) and interface spaces.
namespace RectTransformUtility {
/// Output pixels to a point in rt's local space; false when the rectangle's plane is degenerate.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint,
                                        Vector2* localPoint);
bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint);
/// Canvas units of the canvas rt belongs to, for an output pixel.
Vector2 ScreenToCanvas(const RectTransform* rt, Vector2 screenPoint);
}  // namespace RectTransformUtility

class GameObject;
/// A new interface object (with a RectTransform) under parent, or at the root.
RectTransform* CreateUIObject(const char* name, Transform* parent = nullptr);
