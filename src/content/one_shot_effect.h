#pragma once
// Removes an effect once it has played out: when none of the particle systems on its object
// or below is playing any more (every burst fired and every particle gone).
//
// Effects of one kind (one root name: "Ground Hit", "Radial Explosion", ...) also keep to a
// budget: when more than MAX_LIVE_PER_KIND of them are playing, the oldest goes, so a storm of
// shells costs a bounded amount of drawing however long it lasts.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class ParticleSystem;

class OneShotEffect : public Cloneable<OneShotEffect> {
 public:
  static constexpr int MAX_LIVE_PER_KIND = 8;

  void Start() override;
  void Update() override;

  /// Effects of this kind playing now.
  static int LiveCount(const std::string& kind);

 private:
  /// The systems on the object and below, found once when it starts.
  std::vector<Ref<ParticleSystem>> systems_;
};
