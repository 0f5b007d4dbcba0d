/*
 * Turns held controls, or an idle timer, into wheel motor speeds, gun elevation and shots. Update
 * runs Drive first, because the firing code reads the idle time Drive has just counted; LateUpdate
 * then wraps the track round where the wheels are. Every shot, by key, autopilot or outside
 * caller, goes through Fire, so the one reload timer limits them all.
 */
#include "samples/demo_cart.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/art_library.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "samples/demo_shell.h"
#include "samples/demo_sound.h"

namespace {
constexpr int ARC_STEPS = 6;
constexpr float AUTO_FIRE_EVERY = 2.6f;
}  // namespace

float DemoCart::reloadProgress() const {
  // With reloadTime 1.4 and 0.35 s left this gives 0.75; a reloadTime of zero or less counts as
  // ready and avoids the division.
  return reloadTime > 0 ? Mathf::Clamp01(1 - reloadLeft_ / reloadTime) : 1;
}

// At 480 degrees per second, radius 0.5 and tile length 1, a sixtieth of a second scrolls about
// 0.07 repeats; the sign follows the wheel's.
float DemoCart::TreadScroll(float wheelDegreesPerSecond, float radius, float tileLength, float dt) {
  if (tileLength <= 0) return 0;
  // The loop runs clockwise (front down, under, rear up, over); a wheel turning clockwise
  // (negative speed) carries the tread forward along it, which moves the texture backwards.
  return wheelDegreesPerSecond * Deg2Rad * radius * dt / tileLength;
}

void DemoCart::Start() {
  if (engineSound) {
    engineSound->loop = true;
    engineSound->Play();
  }
}

void DemoCart::Update() {
  float dt = Time::deltaTime;
  Drive(dt);

  if (reloadLeft_ > 0) reloadLeft_ = std::max(0.0f, reloadLeft_ - dt);
  // idleFor_ starts huge, so the cart drives itself from the first frame; the aim and fire keys
  // leave it alone.
  bool autopilot = idleFor_ >= autopilotDelay;
  if (fireKey_.Pressed()) {
    Fire();
  } else if (autopilot) {
    autoFireIn_ -= dt;
    // The countdown restarts only after a shot that went off; a refused one leaves it at or below
    // zero, so the next autopilot frame tries again.
    if (autoFireIn_ <= 0 && Fire()) autoFireIn_ = AUTO_FIRE_EVERY;
  }

  float aim = (Input::GetButton("Up") ? 1.0f : 0.0f) - (Input::GetButton("Down") ? 1.0f : 0.0f);
  gunAngle_ = Mathf::Clamp(gunAngle_ + aim * gunTurnSpeed * dt, gunMin, gunMax);
  if (gun) gun->SetLocalRotationZ(gunAngle_);
}

void DemoCart::Drive(float dt) {
  float asked =
      (Input::GetButton("Right") ? 1.0f : 0.0f) - (Input::GetButton("Left") ? 1.0f : 0.0f);
  if (asked != 0) {
    idleFor_ = 0;
  } else {
    idleFor_ += dt;
  }
  throttle_ = asked != 0 ? asked : (idleFor_ >= autopilotDelay ? 1.0f : 0.0f);
  for (auto& j : joints) {
    if (!j) continue;
    j->useMotor = true;
    j->motor.motorSpeed = MotorSpeedFor(throttle_);
  }

  float speed = hull ? std::fabs(hull->velocity().x) : 0;
  if (dust && !wheels.empty() && wheels.back()) {
    // Dust comes off the rear wheel where it meets the ground.
    Vector2 rear = wheels.back()->position();
    dust->transform()->SetPosition({rear.x, rear.y - trackRadius, 0});
    // No dust up to 0.4 units per second; at 2 the rate is 22, and the cap of 45 is reached just
    // above 4.
    dust->rateOverTime = speed > 0.4f ? std::min(45.0f, speed * 11) : 0;
  }
  if (exhaust) exhaust->rateOverTime = 7 + std::fabs(throttle_) * 14;
  if (engineSound) engineSound->volume = 0.35f + std::min(0.5f, speed * 0.12f);
}

void DemoCart::LateUpdate() {
  UpdateTrack(Time::deltaTime);
}

void DemoCart::UpdateTrack(float dt) {
  if (!track || wheels.size() < 2) return;
  Transform* space = track->transform();
  std::vector<Vector2> c;
  // Points are taken into the track object's own space, which the strip is drawn in, and missing
  // wheels are skipped.
  for (auto& w : wheels)
    if (w) c.push_back(space->InverseTransformPoint(w->transform()->position()));
  if (c.size() < 2) return;
  // Front wheel arc from the top round to the bottom, the bottoms of the middle wheels, then
  // the rear wheel arc from the bottom round to the top; the strip closes over the wheels.
  trackPoints_.clear();
  auto arc = [&](Vector2 centre, float fromDeg, float toDeg) {
    for (int i = 0; i <= ARC_STEPS; ++i) {
      float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / ARC_STEPS) * Deg2Rad;
      trackPoints_.push_back(
          {centre.x + trackRadius * std::cos(a), centre.y + trackRadius * std::sin(a), 0});
    }
  };
  // Each arc adds seven points 30 degrees apart, so four wheels give 7 + 2 + 7 = 16 points.
  arc(c.front(), 90, -90);
  for (size_t i = 1; i + 1 < c.size(); ++i)
    trackPoints_.push_back({c[i].x, c[i].y - trackRadius, 0});
  arc(c.back(), -90, -270);
  track->SetPositions(trackPoints_);

  float wheelSpeed = wheels.front() ? wheels.front()->angularVelocity() : 0;
  track->textureOffset += TreadScroll(wheelSpeed, trackRadius, treadTileLength, dt);
  // Keeps only the fraction, so the offset stays small however far the cart rolls: -0.07 becomes
  // 0.93.
  track->textureOffset -= std::floor(track->textureOffset);
}

bool DemoCart::Fire() {
  if (reloadLeft_ > 0 || !muzzle) return false;
  reloadLeft_ = reloadTime;
  Vector3 at = muzzle->position();
  // World angle, so the hull's tilt is included along with the gun's elevation.
  float angle = gun ? gun->rotationZ() : 0;
  Vector2 dir{std::cos(angle * Deg2Rad), std::sin(angle * Deg2Rad)};

  GameObject* shell = GameObject::Create("Shell");
  shell->transform()->SetLocalPosition(at);
  shell->transform()->SetLocalRotationZ(angle);
  auto* sr = shell->AddComponent<SpriteRenderer>();
  sr->sprite = ArtLibrary::GetSprite("fx/shell", 0.26f);
  sr->sortingLayerName = "Effects";
  auto* rb = shell->AddComponent<Rigidbody2D>();
  rb->SetMass(0.4f);
  rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  Vector2 base = hull ? hull->velocity() : Vector2{};
  rb->SetVelocity(base + dir * shellSpeed);
  shell->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
  shell->AddComponent<DemoShell>();

  // The recoil acts at the muzzle rather than at the centre of mass, so it can pitch the hull as
  // well as shove it back.
  if (hull) hull->AddForceAtPosition(dir * -6.0f, at, ForceMode2D::Impulse);
  if (muzzleSmoke) muzzleSmoke->Emit(16);
  if (muzzleFlash) {
    muzzleFlash->SetEnabled(true);
    StartRoutine(HideFlash());
  }
  PlayDemoSoundAt("gunShotMedium", at, 0.9f);
  return true;
}

Routine DemoCart::HideFlash() {
  co_await WaitForSeconds(0.08f);
  if (muzzleFlash) muzzleFlash->SetEnabled(false);
}

void DemoCart::ResetCart() {
  if (!hull) return;
  hull->SetRotation(0);
  hull->SetPosition(homePosition);
  hull->SetVelocity({});
  hull->SetAngularVelocity(0);
  for (size_t i = 0; i < wheels.size() && i < wheelHomes.size(); ++i) {
    if (!wheels[i]) continue;
    wheels[i]->SetRotation(0);
    wheels[i]->SetPosition(wheelHomes[i]);
    wheels[i]->SetVelocity({});
    wheels[i]->SetAngularVelocity(0);
  }
  // Holds the autopilot back for autopilotDelay, so the cart does not drive off from its home at
  // once.
  idleFor_ = 0;
}
