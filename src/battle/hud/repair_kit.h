#pragma once
// The repair kit dropped by the supply airplane: falls, drifts forward until it lands, and heals
// the player's tank by a share of its maximum health when the tank touches it.

#include "platform/core/component.h"
#include "platform/core/object.h"

class Rigidbody2D;
class SpriteRenderer;
class BoxCollider2D;
class AudioSource;

class RepairKit : public Component {
 public:
  /// Set when the kit first touches the ground; stops its drift.
  bool isLanded = false;
  /// Share of the tank's maximum health restored, percent.
  float healPercent = 0;

  // Parts of the kit (set by the template).
  Ref<Rigidbody2D> rb;
  Ref<SpriteRenderer> picture;
  Ref<BoxCollider2D> box;
  Ref<AudioSource> pickUpSound;
  /// Folded away once the kit is on the ground.
  Ref<GameObject> parachute;

  /// Drift along the kit's own x axis while falling, world units per second.
  static constexpr float DRIFT_SPEED = 3;
  /// The picked-up kit lingers this long for its sound.
  static constexpr float REMOVE_SECONDS = 1;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  bool pickedUp_ = false;
};
