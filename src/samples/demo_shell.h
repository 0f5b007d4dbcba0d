#pragma once
// A shell in flight: noses along its velocity, bursts into sparks and a puff where it lands and
// goes; one that never lands goes after lifetime seconds.
#include "platform/core/component.h"

class DemoShell : public Component {
 public:
  /// Game seconds before a shell that hit nothing is removed.
  float lifetime = 6;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  void Burst();
  bool landed_ = false;
};
