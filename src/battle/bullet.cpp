/*
 * Carries a shell from launch to removal. Start gives it one impulse; after that physics moves it,
 * and LateUpdate turns it along its velocity, casts the hit ray and chooses an outcome from the
 * tag met and the firing side. A hit on a tank goes through TankHit; every outcome ends the flight
 * with Stop, which clears isActive so that LateUpdate does no more, and leaves the removal to a
 * timed routine. Leaving the screen starts the same removal but lets the shell fly on, weaker.
 */
#include "battle/bullet.h"

#include <cmath>
#include <vector>

#include "battle/enemy_tank_controller.h"
#include "battle/player_tank_movement.h"
#include "battle/world/camera_shake.h"
#include "battle/world/flying_damage_numbers.h"
#include "battle/world/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "sound/game_assets.h"
#include "sound/sound_manager.h"

namespace {

/// An effect at position that removes itself when its particles have lived out.
void SpawnEffect(const Template* effect, Vector3 position, float rotationZ) {
  if (!effect) return;
  GameObject* go = Instantiate(effect, position, rotationZ);
  if (!go) return;
  auto* particles = go->GetComponent<ParticleSystem>();
  Destroy(go, particles ? particles->startLifetime.max : 1.0f);
}

/// The tank root for a met collider: the object itself for a root tag, three parents up for a
/// part tag. Null when the hierarchy is shallower than that.
Transform* TankRoot(Transform* met, bool isRoot) {
  if (isRoot) return met;
  Transform* t = met;
  for (int i = 0; i < 3 && t; ++i) t = t->parent();
  return t;
}

}  // namespace

// At damage 12 the spread u is 2, so the result lies from 10 to 14. At 2 it rounds to 0 and the
// damage doesn't vary.
float Bullet::RollDamage(float damage) {
  float u = Mathf::Round(damage * 20 / 100);
  return Mathf::Round(Random::Float(damage - u, damage + u));
}

void Bullet::Start() {
  rb = GetComponent<Rigidbody2D>();
  if (!bulletPicture) bulletPicture = GetComponent<SpriteRenderer>();
  if (bulletPicture) bulletColor = bulletPicture->color;
  if (rb) {
    Vector3 up = transform()->up();
    rb->AddForce(Vector2{up.x, up.y} * speed, ForceMode2D::Impulse);
  }
}

void Bullet::LateUpdate() {
  if (!isActive) return;
  if (rb) {
    Vector2 v = rb->velocity();
    // A shell at rest has no direction: atan2 would yield 0 and turn it to -90, so it keeps its
    // last angle instead.
    if (v.x != 0 || v.y != 0) {
      float degrees = std::atan2(v.y, v.x) * Rad2Deg;
      transform()->SetRotationZ(degrees - 90);
    }
  }
  Vector3 position = transform()->position();
  Vector3 up = transform()->up();
  Vector2 dir{up.x, up.y};
  // Starting one unit back lets the ray still meet a surface that the shell's centre has just
  // passed.
  Vector2 origin = Vector2{position.x, position.y} - dir;
  // The shield is a trigger, so the ray sees triggers; untagged ones are the battle's invisible
  // logic areas (boss markers, blast zones), which a shell flies through without meeting.
  bool hitTriggers = Physics2D::queriesHitTriggers;
  Physics2D::queriesHitTriggers = true;
  std::vector<RaycastHit2D> hits = Physics2D::RaycastAll(origin, dir, RAY_LENGTH);
  Physics2D::queriesHitTriggers = hitTriggers;
  GameObject* met = nullptr;
  Transform* metTransform = nullptr;
  for (const RaycastHit2D& h : hits) {
    if (!h.transform || !h.transform->gameObject()) continue;
    if (h.collider && h.collider->isTrigger &&
        h.transform->gameObject()->CompareTag(GameObject::UNTAGGED))
      continue;
    // Only the first accepted hit is judged. If its tag fits no branch below, as with the
    // shooter's own side, the shell flies on.
    metTransform = h.transform;
    met = h.transform->gameObject();
    break;
  }
  if (!met) return;

  if (met->CompareTag(Tags::SHIELD) && tankTag == Tags::ENEMY_MAIN) {
    Stop();
    GameAssets* assets = GameAssets::Instance.get();
    SpawnEffect(assets ? assets->shieldHitExplosion : nullptr, position, 0);
  }
  if (met->CompareTag(Tags::PLATFORM)) {
    SoundManager::PlaySound(SoundManager::Sound::bulletHitPlatform, 0.8f, position);
    Stop();
    GameAssets* assets = GameAssets::Instance.get();
    SpawnEffect(assets ? assets->groundHitEffect : nullptr, position, 90);
    if (CameraShake::instance) CameraShake::instance->Shake(1, 0.1f);
    SpawnEffect(assets ? assets->radialExplosionEffect : nullptr, position, 0);
  }
  bool enemyRoot = met->CompareTag(Tags::ENEMY_MAIN);
  if ((enemyRoot || met->CompareTag(Tags::ENEMY)) && tankTag == Tags::PLAYER_MAIN) {
    Transform* root = TankRoot(metTransform, enemyRoot);
    // With no controller found the shell is still spent, with sound and number, but nobody loses
    // health.
    EnemyTankController* enemy = root ? root->GetComponent<EnemyTankController>() : nullptr;
    TankHit([enemy](float d) {
      if (enemy) enemy->Damage(d);
    });
  }
  bool playerRoot = met->CompareTag(Tags::PLAYER_MAIN);
  if ((playerRoot || met->CompareTag(Tags::PLAYER)) && tankTag == Tags::ENEMY_MAIN) {
    Transform* root = TankRoot(metTransform, playerRoot);
    PlayerTankMovement* player = root ? root->GetComponent<PlayerTankMovement>() : nullptr;
    TankHit([player](float d) {
      if (player) player->Damage(d);
    });
  }
}

template <class DealDamage>
void Bullet::TankHit(DealDamage deal) {
  Vector3 position = transform()->position();
  // Relies on four tank-hit sounds standing next to each other in the enum, starting at
  // bulletHitTank1.
  auto sound = static_cast<SoundManager::Sound>(
      static_cast<int>(SoundManager::Sound::bulletHitTank1) + Random::RangeInclusive(0, 3));
  SoundManager::PlaySound(sound, 0.15f, position);
  // One roll serves both the tank and the flying number, so they agree.
  float damage = RollDamage(tankDamage);
  deal(damage);
  Stop();
  FlyingDamageNumbers::Create(position, damage);
  GameAssets* assets = GameAssets::Instance.get();
  SpawnEffect(assets ? assets->radialExplosionEffect : nullptr, position, 0);
}

void Bullet::Stop() {
  isActive = false;
  if (rb) Destroy(rb.get());
  rb.reset();
  if (bulletPicture) {
    Color c = bulletColor;
    c.a = 0;
    bulletPicture->color = c;
  }
  StartRoutine(WaitToDestroyBullet());
}

void Bullet::OnBecameInvisible() {
  if (gameObject()->activeInHierarchy()) StartRoutine(BulletInvisible());
}

// Stop and BulletInvisible can each start one; the timers are independent and the earlier one
// removes the shell.
Routine Bullet::WaitToDestroyBullet() {
  co_await WaitForSeconds(DESTROY_DELAY);
  Destroy(gameObject());
}

// The removal timer starts before the wait, and coming back into view doesn't cancel it. A
// tankDamage of 25 becomes 12 (12.5 goes to the even side) before any later roll, and another exit
// halves it again.
Routine Bullet::BulletInvisible() {
  StartRoutine(WaitToDestroyBullet());
  co_await WaitForSeconds(0.01f);
  tankDamage = Mathf::Round(tankDamage * 0.5f);
}
