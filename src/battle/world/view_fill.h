#pragma once
// A picture that hangs on the camera (the battle's sky) and grows evenly, never below the size
// it was drawn at, until it covers the whole view, whatever the window's shape.

#include "platform/core/component.h"
#include "platform/core/math.h"

class ViewFill : public Component {
 public:
  /// The even scale at which a picture of pictureSize covers a view of viewSize (both world
  /// units); at least 1.
  static float CoverScale(Vector2 pictureSize, Vector2 viewSize);

  /// Scales the object to cover the view of the camera it hangs on.
  void LateUpdate() override;
};
