#pragma once
// The shield booster's bubble around the player's tank: grows and fades in when created, keeps
// its two pictures spinning in opposite directions, shrinks and fades out when the booster ends.
// Its collider is tagged "Shield"; enemy shells that meet it burst there.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class Shield : public Component {
 public:
  Ref<Transform> firstImage;
  Ref<Transform> secondImage;
  /// Applied to the first picture: its own colour, alpha animated.
  Color color;
  /// Full local scale: cancels the tank root's scale so every tank gets the same bubble.
  float scale = 1;
  /// Steps of each fade.
  float devider = 7;
  float differenceScale = 0;
  float differenceColor = 0;

  /// Fade-in and fade-out lengths, seconds.
  static constexpr float GROW_SECONDS = 0.2f;
  static constexpr float SHRINK_SECONDS = 0.1f;
  /// Spin of the pictures, degrees per second.
  static constexpr float FIRST_SPIN = 15;
  static constexpr float SECOND_SPIN = -25;

  /// Starts at scale 0 and transparent, then grows to scale over GROW_SECONDS.
  void Awake() override;
  void Update() override;
  /// Shrinks and fades the shield out over SHRINK_SECONDS, then removes it. Once.
  void DecreaseShieldScale();

 private:
  Routine IncreaseShieldScale();
  Routine ShrinkShield();
  void ApplyColor();
  RoutineHandle grow_;
  bool shrinking_ = false;
};
