#pragma once
// RaysRotation: turns its object about the view axis at a steady pace, every frame (the rays
// behind a present being opened).

#include "platform/core/component.h"

class RaysRotation : public Component {
 public:
  /// Degrees per second of frame time, counter-clockwise.
  static constexpr float DEGREES_PER_SECOND = 20;

  void Update() override;
};
