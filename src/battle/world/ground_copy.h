#pragma once
// The ground of a battle: makes the decorative copy behind it (1.5 units higher, the location's
// second profile) and answers where the ground is.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/spline_shape.h"

class EdgeCollider2D;

class GroundCopy : public Component {
 public:
  Ref<SplineShape> groundShape;
  /// The ground's edge collider, shared by the ground queries; set at start.
  static inline Ref<EdgeCollider2D> groundCollider;

  /// Profiles of the decorative copy, one per location (authored by the scene builder).
  SplineProfile secondFieldPlatform;
  SplineProfile secondDesertPlatform;
  SplineProfile secondForestPlatform;
  SplineProfile secondJunglePlatform;
  SplineProfile secondMountainPlatform;

  /// Where the copy sits under the ground: higher and further back.
  static constexpr Vector3 COPY_OFFSET{0, 1.5f, 1};
  /// Units of the copy's fill below the ground's surface, past what the offset needs.
  static constexpr float COPY_FILL_MARGIN = 1.5f;

  /// Puts the ground on "Front Platform", makes the scenery copy on "Back Platform" with the
  /// battle location's second profile, and shares the ground's edge collider.
  void Start() override;

  /// The decorative copy made at start (empty before).
  Ref<GameObject> copy() const { return copy_; }

  /// The ground point nearest pos; pos itself when there is no ground.
  static Vector2 GetClosestPoint(Vector2 pos);
  /// Nearest ground point to (first point x + 10, 0).
  static Vector2 GetStartingPosition();
  /// Nearest ground point to (x of point [count - 7] - 30, 0).
  static Vector2 GetEndPosition();

 private:
  const SplineProfile* ProfileFor(int location) const;
  Ref<GameObject> copy_;
};
