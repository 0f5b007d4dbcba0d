#pragma once
// A shell: launched once with an impulse, flies under gravity facing its flight, and after every
// frame's physics casts a short ray along its path; what the ray meets and who fired decide the
// hit.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class Rigidbody2D;
class SpriteRenderer;

class Bullet : public Cloneable<Bullet> {
 public:
  /// The hit ray runs from one unit behind the shell to 0.3 ahead (world units).
  static constexpr float RAY_LENGTH = 1.3f;
  /// Seconds a stopped or off-screen shell lingers before it is removed.
  static constexpr float DESTROY_DELAY = 0.7f;

  Ref<Rigidbody2D> rb;
  bool isActive = true;
  Color bulletColor;
  Ref<SpriteRenderer> bulletPicture;
  /// Launch impulse.
  float speed = 0;
  /// Tags::PLAYER_MAIN or Tags::ENEMY_MAIN.
  std::string tankTag;
  float tankDamage = 0;

  float Speed() const { return speed; }
  void Speed(float v) { speed = v; }

  void Start() override;
  void LateUpdate() override;
  void OnBecameInvisible() override;

  /// round(uniform[d - u, d + u]) with u = round(d * 20 / 100), halves to even.
  static float RollDamage(float tankDamage);

  /// Stops flying: no body, invisible, removed DESTROY_DELAY later.
  void Stop();

 private:
  template <class DealDamage>
  void TankHit(DealDamage deal);
  Routine WaitToDestroyBullet();
  Routine BulletInvisible();
};
