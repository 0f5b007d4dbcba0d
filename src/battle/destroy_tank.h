#pragma once
// Turns a dead tank into a wreck that breaks apart by the names of its visual parts: explosion,
// turret and body thrown up as loose bodies, wheels thrown off, parts fading, gone after 8 s.
//
// The tank's root holds the hull body; its first child holds the visual parts by name
// ("Destroy Objects", "Wheels", "Tower", "Body"), its second child the attachments that go with
// the tank (the health bar). Any part may be missing; other names are left alone.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class Rigidbody2D;
class WheelJoint2D;
class HingeJoint2D;
class Transform;

class DestroyTank : public Component {
 public:
  /// Seconds from death until the whole wreck is removed.
  static constexpr float WRECK_SECONDS = 8;

  /// The root's rigid body, found when the component is created.
  Ref<Rigidbody2D> rb2D;

  void Awake() override;
  /// Runs the whole sequence once; the joints of both lists are removed. tankName is kept for
  /// the callers' symmetry and not used; the explosion is placed at position.
  void Died(const std::string& tankName, Vector3 position,
            const std::vector<Ref<WheelJoint2D>>& wheels,
            const std::vector<Ref<HingeJoint2D>>& hingeWheels);
  /// A uniform pick of one element (0 for an empty list).
  static float ChooseRandom(std::initializer_list<float> num);
  /// Removes the wreck WRECK_SECONDS after it started.
  Routine Destroy();

 private:
  bool died_ = false;
  void ThrowWheels(Transform* wheels, int layer);
  void ThrowTower(Transform* tower, int layer);
  void ThrowBody(Transform* body, int layer);
};
