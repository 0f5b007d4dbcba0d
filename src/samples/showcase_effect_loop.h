#pragma once
// Plays the battle's effects one after another along a row, over and over: the showcase scene
// uses it to look at every effect in motion.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class ShowcaseEffectLoop : public Cloneable<ShowcaseEffectLoop> {
 public:
  /// Effect template names, played in turn.
  std::vector<std::string> effects;
  /// Where the first effect goes (world) and the step to the next one.
  Vector2 origin;
  Vector2 step{3, 0};
  /// Seconds between two effects.
  float interval = 0.35f;

  void Update() override;

 private:
  float timer_ = 0;
  size_t next_ = 0;
};
