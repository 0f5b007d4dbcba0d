#pragma once
// A scroll area: the pointer drags the content inside the viewport; let go, it glides on with
// a velocity that decays by decelerationRate per second, and springs back inside the edges
// (Elastic) or stops at them (Clamped). Normalised positions run 0..1 from the content's left
// (bottom) edge at the viewport's left (bottom) edge to its right (top) edge at the viewport's.

#include "platform/core/object.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_event.h"

#include "platform/core/component.h"

class RectTransform;
class Scrollbar;

class ScrollRect : public Cloneable<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  /// The visible window; this object's rectangle when empty.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Seconds the spring takes to pull the content back inside.
  float elasticity = 0.1f;
  bool inertia = true;
  /// Share of the velocity left after one second of gliding.
  float decelerationRate = 0.135f;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  /// Canvas units per second of the content, readable while gliding and while dragged.
  Vector2 velocity;

  UIEvent<Vector2> onValueChanged;
  UIEvent<const PointerEventData&> onBeginDrag;
  UIEvent<const PointerEventData&> onDrag;
  UIEvent<const PointerEventData&> onEndDrag;

  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  Vector2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  bool dragging() const { return dragging_; }
  /// Stops the glide.
  void StopMovement() { velocity = {}; }

  void Start() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform* view() const;
  /// Content and view bounds in canvas units; content padded to the view size when smaller.
  void GetBounds(Bounds* contentB, Bounds* viewB) const;
  /// What moving the content by delta (canvas units) would leave outside the edges.
  Vector2 CalculateOffset(Vector2 delta) const;
  float ContentScale() const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalized(int axis, float v);
  float Normalized(int axis) const;
  void UpdateScrollbars();
  void BindScrollbars();

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
  // The scrollbars this area listens to; a copy (Instantiate) starts unbound and binds its own.
  struct Binding {
    Ref<Scrollbar> bar;
    int id = 0;
    Binding() = default;
    Binding(const Binding&) {}
    Binding& operator=(const Binding&) { return *this; }
  };
  Binding boundH_, boundV_;
};
