#pragma once
// How the track wraps one road wheel: how many track points it gets, how far out and turned
// which way. The wheel also carries a circle collider whose radius is the wheel's radius.

#include "platform/core/component.h"

class GameObject;
class TrackMain;
class Transform;

class TrackOptions : public Cloneable<TrackOptions> {
 public:
  enum class wheel_type { left = 0, right = 1, top = 2, bottom = 3, two = 4, three = 5, four = 6 };

  wheel_type type = wheel_type::left;
  /// Distance of the track points from the wheel centre, in wheel radii.
  float tens_radius = 1;
  /// Degrees the wheel point is turned about z once its arc is made.
  float trackAngle = 0;

  /// Radians between two arc points, as the arc is stepped (a clockwise turn of 32 - 10 pi,
  /// about 33.46 degrees, per point).
  static constexpr float ARC_STEP = 32;

  /// Makes this wheel's wheel point under the TrackMain above it and its track points, and
  /// appends the points to the tank's Track. Does nothing without a TrackMain above.
  void Set();
  /// Track points a wheel of this type gets.
  static int PointCount(wheel_type type);
  /// The running angle of the next arc point, radians.
  float currentAngle() const { return angle; }

 private:
  GameObject* MakeWheelPoint(TrackMain& main);
  void MakeArcPoint(TrackMain& main, Transform* wheelPoint, float theta, float radius);
  void MakeEndPoint(TrackMain& main, Transform* wheelPoint, float y);
  float angle = 0;
};
