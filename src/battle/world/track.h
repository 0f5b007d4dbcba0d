#pragma once
// The caterpillar track of a tank: one line drawn through the track points around its wheels.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class LineRenderer;
class Transform;

class Track : public Cloneable<Track> {
 public:
  Ref<LineRenderer> lr;
  /// The line's points in order: the wheels under TrackMain, and within a wheel its points in
  /// the order they were made.
  std::vector<Ref<Transform>> Positions;

  /// Seconds the line stays hidden at start, while the points settle.
  static constexpr float SHOW_DELAY = 0.1f;

  /// Takes the line renderer here and hides it for SHOW_DELAY seconds.
  void Start() override;
  /// Sets the line's points to the world positions of Positions.
  void LateUpdate() override;

 private:
  Routine ShowLater();
};
