#pragma once
// The "-25" that jumps off a hit tank: drifts up, then fades, slows and shrinks.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class TextMeshRenderer;

class FlyingDamageNumbers : public Cloneable<FlyingDamageNumbers> {
 public:
  static constexpr float DISAPPEAR_TIMER_MAX = 0.7f;
  float moveSpeed = 3;
  Vector2 randomVector;
  float disappearTimer = DISAPPEAR_TIMER_MAX;
  Color damageTextColor;
  float decreaseScaleAmount = 0.2f;
  Ref<TextMeshRenderer> damageText;
  /// The damage shown, set by Create before Start.
  float amount = 0;

  /// A number from the shared template at position, started with amount.
  static FlyingDamageNumbers* Create(Vector3 position, float damageAmount);
  void Awake() override;
  void Start() override;
  void Update() override;
};
