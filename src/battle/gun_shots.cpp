/*
 * Turns a gun's settings into shells in flight with their flash and sound. A caller picks the kind
 * with KindOf, widens or narrows the cone with ScatterOf, gets the angle offsets from Draw, then
 * passes an angle to SpawnShell for each shell. The class keeps no state, so whatever must last
 * between shots stays with the caller.
 */
#include "battle/gun_shots.h"

#include <cmath>

#include "battle/bullet.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "sound/game_assets.h"
#include "sound/sound_manager.h"

GunShots::Kind GunShots::KindOf(bool isDoubleShot, bool isTripleShot) {
  if (isDoubleShot) return Kind::Double;
  return isTripleShot ? Kind::Triple : Kind::Single;
}

// Higher accuracy narrows the cone: 70 gives |7 - 10| = 3 degrees, 100 gives 0. The absolute value
// keeps the result from going negative, so Draw's range from -scatter to scatter stays in order.
float GunShots::ScatterOf(float scatterPercent) {
  return std::fabs(scatterPercent * 10 / 100 - 10);
}

GunShots::Offsets GunShots::Draw(Kind kind, float scatter) {
  Offsets out;
  if (kind == Kind::Triple) {
    // Drawn in this order: left, middle, right.
    float left = Random::Float(-10, -8);
    float middle = Random::Float(-1, 1);
    float right = Random::Float(8, 10);
    out.degrees = {left, middle, right};
    out.count = 3;
  } else {
    // A double shot also lands here with a count of 1, so a loop over the offsets fires only its
    // first shell.
    out.degrees[0] = Random::Float(-scatter, scatter);
    out.count = 1;
  }
  return out;
}

Transform* GunShots::Muzzle(Component& owner, Transform* firePoint) {
  return firePoint ? firePoint : owner.transform();
}

float GunShots::GunAngle(Component& owner, Transform* gun) {
  return gun ? gun->rotationZ() : owner.transform()->rotationZ();
}

void GunShots::SpawnShell(Component& owner, const char* who, const Template* bulletTemplate,
                          Transform* muzzle, float rotationZ, float speed, float damage) {
  if (!bulletTemplate) {
    Log::Warning(who, ": ", owner.gameObject()->name, " has no shell template");
    return;
  }
  GameObject* shell = Instantiate(bulletTemplate, muzzle->position(), rotationZ);
  if (!shell) return;
  // Speed, damage and tag are set on the new shell itself, leaving the template untouched.
  if (Bullet* bullet = shell->GetComponent<Bullet>()) {
    bullet->Speed(speed);
    bullet->tankDamage = damage;
    bullet->tankTag = owner.tag();
  }
}

void GunShots::MuzzleFlash(Transform* muzzle, float rotationZ) {
  GameAssets* assets = GameAssets::Instance.get();
  if (!assets || !assets->muzzleFlashEffect) return;
  if (GameObject* flash = Instantiate(assets->muzzleFlashEffect, muzzle->position(), rotationZ)) {
    auto* particles = flash->GetComponent<ParticleSystem>();
    Destroy(flash, particles ? particles->duration : 1.0f);
  }
}

void GunShots::PlaySound(AudioSource* source) {
  SoundManager::PlayEffect(source);
}
