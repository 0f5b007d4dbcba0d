#pragma once
// The demo's wheeled cart: the Left / Right controls drive the wheel motors, and with nobody at
// the controls it drives right on its own (a headless run shows it moving). It keeps its track
// strip wrapped round the wheels with the tread crawling at wheel speed, throws dust while it
// rolls, smokes from the exhaust, and fires a shell on "Fire" once its reload is done.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "samples/demo_button_edge.h"

class AudioSource;
class LineRenderer;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
class WheelJoint2D;

class DemoCart : public Component {
 public:
  // Set by the builder.
  Ref<Rigidbody2D> hull;
  std::vector<Ref<Rigidbody2D>> wheels;
  std::vector<Ref<WheelJoint2D>> joints;
  Ref<LineRenderer> track;
  Ref<ParticleSystem> dust;
  Ref<ParticleSystem> exhaust;
  Ref<ParticleSystem> muzzleSmoke;
  Ref<SpriteRenderer> muzzleFlash;
  Ref<Transform> gun;
  Ref<Transform> muzzle;
  Ref<AudioSource> engineSound;

  /// Wheel motor speed at full throttle, degrees per second.
  float motorSpeed = 480;
  /// Track centre line radius round a wheel, world units.
  float trackRadius = 0.5f;
  /// World units along the track per repeat of the tread picture.
  float treadTileLength = 1;
  /// Game seconds between shots.
  float reloadTime = 1.4f;
  /// Shell speed at the muzzle, world units per second.
  float shellSpeed = 17;
  /// Gun elevation limits and turning speed, degrees and degrees per second.
  float gunMin = -4, gunMax = 35, gunTurnSpeed = 40;
  /// With no driving input for this long, the cart drives right on its own again.
  float autopilotDelay = 4;
  /// Where Reset puts the hull and the wheels (world).
  Vector2 homePosition;
  std::vector<Vector2> wheelHomes;

  /// -1 left .. 1 right, what the driver asks for this frame.
  float throttle() const { return throttle_; }
  /// 0 just fired .. 1 ready.
  float reloadProgress() const;
  /// The motor speed for a throttle (positive motor speed rolls left, so right is negative).
  float MotorSpeedFor(float throttleValue) const { return -throttleValue * motorSpeed; }
  /// Tread scroll, in texture repeats, for a wheel turning at wheelDegreesPerSecond for dt.
  static float TreadScroll(float wheelDegreesPerSecond, float trackRadius, float tileLength,
                           float dt);
  /// Fires now if reloaded; false when still reloading.
  bool Fire();
  /// Puts the cart back at homePosition, level and at rest.
  void ResetCart();

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Drive(float dt);
  void UpdateTrack(float dt);
  Routine HideFlash();
  float throttle_ = 0;
  float idleFor_ = 1e9f;
  float reloadLeft_ = 0;
  float gunAngle_ = 10;
  float autoFireIn_ = 1.2f;
  std::vector<Vector3> trackPoints_;
  DemoButtonEdge fireKey_{"Fire"};
};
