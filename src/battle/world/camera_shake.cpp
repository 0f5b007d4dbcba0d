/*
 * Jolts a transform's local position around a saved rest position, then returns it there. Shake
 * only stores the values and raises the flag; Update moves the transform frame by frame.
 * originalPos has to be taken while the transform is at rest, since each offset is measured from
 * it.
 */
#include "battle/world/camera_shake.h"

#include <algorithm>

#include "platform/core/random.h"
#include "platform/core/single_instance.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

void CameraShake::Awake() {
  // The shaker outlives scene loads; a second one brought by a later scene removes itself.
  if (!ClaimSingleInstance(instance, this)) return;
  if (!camTransform) camTransform = transform();
}

void CameraShake::OnEnable() {
  if (!camTransform) return;
  originalPos = camTransform->localPosition();
  originalShakeDuration = _shakeDuration;
}

void CameraShake::Shake(float shakeAmount, float shakeDuration) {
  _shakeDuration = shakeDuration;
  _shakeAmount = shakeAmount;
  shaketrue = true;
}

void CameraShake::Update() {
  if (!shaketrue || !camTransform) return;
  if (_shakeDuration > 0) {
    Vector3 target = originalPos + Random::InsideUnitSphere() * _shakeAmount;
    Vector3 from = camTransform->localPosition();
    // A frame of 0.02 s moves 6 percent of the way; frames longer than a third of a second are
    // held at the full way.
    float t = std::clamp(Time::deltaTime * 3, 0.0f, 1.0f);
    camTransform->SetLocalPosition(from + (target - from) * t);
    _shakeDuration -= Time::deltaTime * decreaseFactor;
  } else {
    // Back to rest exactly, so the follow never drifts by the shake's leftovers.
    _shakeDuration = originalShakeDuration;
    camTransform->SetLocalPosition(originalPos);
    shaketrue = false;
  }
}

void CameraShake::Retarget(Transform* target) {
  // The old transform must be put back before camTransform and originalPos are replaced, or it
  // would stay displaced.
  if (shaketrue && camTransform) camTransform->SetLocalPosition(originalPos);
  if (shaketrue) _shakeDuration = originalShakeDuration;
  shaketrue = false;
  camTransform = target ? target : transform();
  originalPos = camTransform->localPosition();
}
