#pragma once
// Sets up a tank's track at start: every wheel under this object gets a wheel point and its
// track points, which the tank's Track joins into one line.

#include "platform/core/component.h"
#include "platform/core/object.h"

class GameObject;
struct Template;
class Transform;

class TrackMain : public Cloneable<TrackMain> {
 public:
  /// Makes a wheel point (carries a Wheel); null makes a bare one.
  const Template* wheelPointTemplate = nullptr;
  /// Makes a track point (an empty marker); null makes a bare one.
  const Template* trackPointTemplate = nullptr;
  /// Where the wheel points are gathered.
  Ref<Transform> wheelsPoints;
  /// Carries the Track and its line renderer.
  Ref<GameObject> track_obj;

  /// Calls Set() on the TrackOptions of every direct child, in child order.
  void Start() override;
};
