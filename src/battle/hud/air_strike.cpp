/*
 * Moves a bomb from level flight into a fall and turns its first contact into damage. Update
 * steers it until OnCollisionEnter2D sets isLanded. An enemy hull then takes the full damage at
 * once, while ground starts GrowBlast, whose widening trigger reports hulls to OnTriggerEnter2D.
 * blasting_ and gone_ gate both callbacks, so a bomb that is spent or already blasting takes no
 * second direct hit.
 */
#include "battle/hud/air_strike.h"

#include <algorithm>

#include "battle/enemy_tank_controller.h"
#include "battle/world/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "sound/game_assets.h"
#include "sound/sound_manager.h"

namespace {

/// An effect that removes itself once its particles have lived out.
void SpawnEffect(const Template* effect, Vector3 position, float rotationZ) {
  if (!effect) return;
  GameObject* go = Instantiate(effect, position, rotationZ);
  if (!go) return;
  auto* particles = go->GetComponent<ParticleSystem>();
  Destroy(go, particles ? particles->startLifetime.max : 1.0f);
}

// The collider that was struck may sit on a child of the tank, so the search climbs the parents.
EnemyTankController* HullController(GameObject* go) {
  return go ? go->GetComponentInParent<EnemyTankController>() : nullptr;
}

}  // namespace

void AirStrike::Awake() {
  if (!blastArea) blastArea = GetComponent<CircleCollider2D>();
  betweenRadiusDifference = maxColliderRadius - minColliderRadius;
  // Equal or reversed radii give a slope of 0, which avoids dividing by zero and leaves the blast
  // at maxDamagePercent throughout.
  oneRadiusDifferencePercent = betweenRadiusDifference > 0
                                   ? (maxDamagePercent - minDamagePercent) / betweenRadiusDifference
                                   : 0;
}

void AirStrike::Update() {
  if (isLanded) return;
  Transform* t = transform();
  t->Translate(-t->up() * (FLIGHT_SPEED * Time::deltaTime));
  float z = t->localEulerAngles().z;
  // The clamp stops the turn exactly at 0; a negative angle could read back as nearly 360 and set
  // the bomb turning again. A bomb released at 90 degrees first flies to the right and points
  // straight down after 90 / 70, about 1.3 seconds.
  if (z > 0) t->SetLocalRotationZ(std::max(0.0f, z - TURN_SPEED * Time::deltaTime));
}

// With the default radii and percents the slope is (70 - 20) / (5 - 1) = 12.5, so a hull reached
// at radius 3 takes 70 - 2 * 12.5 = 45 percent: 90 for a damage of 200.
float AirStrike::BlastDamage(float r) const {
  return (maxDamagePercent - (r - minColliderRadius) * oneRadiusDifferencePercent) * damage / 100;
}

void AirStrike::OnCollisionEnter2D(const Collision2D& collision) {
  // A blast already open or a bomb on its way out takes no further contacts.
  if (blasting_ || gone_) return;
  isLanded = true;
  if (collision.CompareTag(Tags::PLATFORM)) {
    GameAssets* assets = GameAssets::Instance.get();
    SpawnEffect(assets ? assets->groundHitEffect : nullptr, transform()->position(), 90);
    if (rb) Destroy(rb.get());
    if (picture) picture->SetEnabled(false);
    if (flightCollider) flightCollider->SetEnabled(false);
    blasting_ = true;
    if (blastArea) {
      // Made a trigger and shrunk to the starting radius before it is enabled, so the circle
      // reports overlaps instead of colliding and never appears at a stale size.
      blastArea->isTrigger = true;
      blastArea->SetRadius(minColliderRadius);
      blastArea->SetEnabled(true);
      StartRoutine(GrowBlast());
    } else {
      gone_ = true;
      Destroy(gameObject());
    }
  } else if (collision.CompareTag(Tags::ENEMY_MAIN)) {
    if (EnemyTankController* enemy = HullController(collision.gameObject.get()))
      enemy->Damage(damage);
    gone_ = true;
    Destroy(gameObject());
  }
  Explode();
}

void AirStrike::Explode() {
  Vector3 here = transform()->position();
  SoundManager::PlaySound(SoundManager::Sound::airplaneBombExplosion, EXPLOSION_VOLUME, here);
  GameAssets* assets = GameAssets::Instance.get();
  SpawnEffect(assets ? assets->radialExplosionEffect : nullptr, here, 0);
}

void AirStrike::OnTriggerEnter2D(Collider2D* other) {
  if (!blasting_ || gone_ || !blastArea || !other || !other->CompareTag(Tags::ENEMY_MAIN)) return;
  EnemyTankController* enemy = HullController(other->gameObject());
  if (!enemy) return;
  // Once per hull and bomb, however many of its colliders enter.
  int64_t id = enemy->GetInstanceID();
  // The id belongs to the controller, which the colliders beneath one tank share, so a hull pays
  // only for the radius at which it was first reached.
  if (std::find(hitHulls_.begin(), hitHulls_.end(), id) != hitHulls_.end()) return;
  hitHulls_.push_back(id);
  enemy->Damage(BlastDamage(blastArea->radius()));
}

Routine AirStrike::GrowBlast() {
  while (blastArea) {
    // Growth is counted in frames, not seconds: from 1 to 5 takes 16 steps of 0.25, and the step
    // that reaches the maximum removes the bomb.
    blastArea->SetRadius(blastArea->radius() + BLAST_GROWTH);
    if (blastArea->radius() >= maxColliderRadius) {
      gone_ = true;
      Destroy(gameObject());
      co_return;
    }
    co_await NextFrame{};
  }
}
