#pragma once
// One bomb of the air strike: flies on with the airplane, bends into a fall, then either hits an
// enemy hull directly (full damage) or lands and opens a growing blast circle that damages the
// enemy hulls it reaches, less the farther out they are.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class CircleCollider2D;
class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;

class AirStrike : public Component {
 public:
  /// Set on the first contact; stops the bomb's own motion.
  bool isLanded = false;
  /// Damage of a direct hit, and the base of the blast damage.
  float damage = 0;
  /// The blast trigger, off until the bomb lands on the ground.
  Ref<CircleCollider2D> blastArea;
  /// Start and end radius of the blast circle, world units.
  float minColliderRadius = 1;
  float maxColliderRadius = 5;
  /// Blast damage at the outer and the inner radius, percent of damage.
  float minDamagePercent = 20;
  float maxDamagePercent = 70;
  float betweenRadiusDifference = 0;
  /// Percent of damage lost per world unit of blast radius.
  float oneRadiusDifferencePercent = 0;

  // The flight parts (set by the template).
  Ref<Rigidbody2D> rb;
  Ref<SpriteRenderer> picture;
  Ref<BoxCollider2D> flightCollider;

  /// World units per second along the bomb's own down axis.
  static constexpr float FLIGHT_SPEED = 4;
  /// Turn towards no rotation, degrees per second.
  static constexpr float TURN_SPEED = 70;
  /// Blast radius growth per frame, world units.
  static constexpr float BLAST_GROWTH = 0.25f;
  static constexpr float EXPLOSION_VOLUME = 0.4f;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnTriggerEnter2D(Collider2D* other) override;

  /// Blast damage to a hull entering the circle at radius r (world units).
  float BlastDamage(float r) const;

 private:
  Routine GrowBlast();
  void Explode();
  bool blasting_ = false;
  bool gone_ = false;
  std::vector<int64_t> hitHulls_;
};
