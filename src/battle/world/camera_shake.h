#pragma once
// A short random shake of the camera's local position; one long-lived shaker.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Transform;

class CameraShake : public Component {
 public:
  static inline Ref<CameraShake> instance;
  Ref<Transform> camTransform;
  float _shakeDuration = 0;
  float _shakeAmount = 0;
  float decreaseFactor = 1;
  bool shaketrue = false;
  Vector3 originalPos;
  float originalShakeDuration = 0;

  /// Becomes instance and survives scene loads, or removes its object when one lives already.
  void Awake() override;
  /// Takes the rest position (local) and the resting duration.
  void OnEnable() override;
  /// Moves the local position a third of frame time's share towards a random point within
  /// _shakeAmount of originalPos until _shakeDuration runs out, then puts it back exactly.
  void Update() override;
  /// Starts a shake of radius shakeAmount (world units) for shakeDuration seconds; a shake
  /// already running is restarted with these values.
  void Shake(float shakeAmount, float shakeDuration);
  /// Shakes another transform from now on (the camera of a newly loaded scene): stops a shake
  /// in progress and takes the new transform's local position as the rest position.
  void Retarget(Transform* target);
};
