/*
 * Turns a clip and a clip time into poses, and poses into changes on objects. Evaluate folds the
 * tracks into one AnimationPose per object, expressed relative to rest. Apply then combines that
 * pose with the values Capture took and writes the result. Since it starts from rest and not from
 * the object's present values, posing frame after frame does not build up, but the rest state must
 * be captured before the first Apply on an object.
 */
#include "platform/ui/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace {

// Gives null both for a missing root and for a path that Find cannot match; Evaluate drops such
// tracks.
GameObject* Resolve(GameObject* root, const std::string& path) {
  if (!root) return nullptr;
  if (path.empty()) return root;
  Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

}  // namespace

namespace AnimationRestState {

AnimationRest Capture(GameObject* go) {
  AnimationRest r;
  if (!go) return r;
  Transform* t = go->transform();
  // Position lives in anchoredPosition on a RectTransform and in local x and y otherwise. Restore
  // and Apply make the same choice, so one field serves both.
  if (auto* rt = dynamic_cast<RectTransform*>(t))
    r.anchoredPosition = rt->anchoredPosition;
  else
    r.anchoredPosition = {t->localPosition().x, t->localPosition().y};
  r.localScale = t->localScale();
  r.rotationZ = t->localEulerAngles().z;
  // Without a group the rest alpha stays 1, so a group that Apply adds later is put back to fully
  // opaque by Restore.
  if (auto* g = go->GetComponent<CanvasGroup>()) r.alpha = g->alpha;
  return r;
}

void Restore(GameObject* go, const AnimationRest& r) {
  if (!go) return;
  Transform* t = go->transform();
  if (auto* rt = dynamic_cast<RectTransform*>(t)) {
    rt->anchoredPosition = r.anchoredPosition;
  } else {
    // The rest state holds no z, so the present one is kept.
    t->SetLocalPosition({r.anchoredPosition.x, r.anchoredPosition.y, t->localPosition().z});
  }
  t->SetLocalScale(r.localScale);
  t->SetLocalRotationZ(r.rotationZ);
  if (auto* g = go->GetComponent<CanvasGroup>()) g->alpha = r.alpha;
}

void Apply(const AnimationPose& p, const AnimationRest& r) {
  GameObject* go = p.go;
  if (!go) return;
  Transform* t = go->transform();
  Vector2 pos = r.anchoredPosition + p.offset;
  if (auto* rt = dynamic_cast<RectTransform*>(t)) {
    rt->anchoredPosition = pos;
  } else {
    t->SetLocalPosition({pos.x, pos.y, t->localPosition().z});
  }
  t->SetLocalScale({r.localScale.x * p.scale.x, r.localScale.y * p.scale.y, r.localScale.z});
  t->SetLocalRotationZ(r.rotationZ + p.rotation);
  // The pose's alpha replaces the rest alpha and is not multiplied by it. An ease that overshoots
  // to 1.1 is cut to 1.
  if (p.alpha >= 0) {
    auto* g = go->GetComponent<CanvasGroup>();
    if (!g) g = go->AddComponent<CanvasGroup>();
    g->alpha = Mathf::Clamp01(p.alpha);
  }
}

}  // namespace AnimationRestState

float AnimationClip::length() const {
  float l = 0;
  // A track starting at 0.1 and running 0.3 ends at 0.4. A clip without tracks has length 0.
  for (auto& k : tracks) l = std::max(l, k.start + k.duration);
  return l;
}

void AnimationClip::Evaluate(GameObject* root, float t, std::vector<AnimationPose>& out) const {
  out.clear();
  float len = length();
  // With a length of 2, time 5 wraps to 1. The length check keeps fmod from dividing by zero; a
  // clip that does not loop keeps its time and holds its last values.
  if (loop && len > 0) t = std::fmod(std::max(0.0f, t), len);
  // Finds or adds the pose of an object, so tracks on one object share it. The reference lasts
  // only until the next push_back, so each track fetches its own.
  auto entry = [&](GameObject* go) -> AnimationPose& {
    for (auto& p : out)
      if (p.go == go) return p;
    out.push_back({});
    out.back().go = go;
    return out.back();
  };
  for (const AnimationTrack& k : tracks) {
    GameObject* go = Resolve(root, k.target);
    if (!go) continue;
    AnimationPose& p = entry(go);
    // Before its start a track holds its first value, after its end its last. With start 0.1,
    // duration 0.3 and t 0.25, local is 0.15 and u is 0.5.
    float local = Mathf::Clamp(t - k.start, 0.0f, std::max(0.0f, k.duration));
    float u = k.duration > 0 ? local / k.duration : 1.0f;
    float e = EaseValue(k.ease, u);
    float phase = 2 * PI * k.frequency * local;
    switch (k.kind) {
      case AnimationTrack::Kind::Fade:
        // Fades overwrite where the other kinds add or multiply, so the last fade track on an
        // object decides its alpha.
        p.alpha = Mathf::LerpUnclamped(k.from.x, k.to.x, e);
        break;
      case AnimationTrack::Kind::Move:
        p.offset += Vector2::Lerp(k.from, k.to, e);
        break;
      case AnimationTrack::Kind::Scale:
        p.scale.x *= Mathf::LerpUnclamped(k.from.x, k.to.x, e);
        p.scale.y *= Mathf::LerpUnclamped(k.from.y, k.to.y, e);
        break;
      case AnimationTrack::Kind::Pulse: {
        // An amplitude of 0.1 swings the factor between 0.9 and 1.1, on top of other scale tracks.
        float s = 1 + k.amplitude * std::sin(phase);
        p.scale = p.scale * s;
        break;
      }
      case AnimationTrack::Kind::Shake: {
        // Two detuned waves, fading out over the track: a shake without randomness.
        float decay = 1 - u;
        // With amplitude 10, each axis stays within 5 halfway through and reaches 0 at the end, so
        // the object settles without a jump.
        p.offset += Vector2{std::sin(phase), std::cos(phase * 1.37f)} * (k.amplitude * decay);
        break;
      }
      case AnimationTrack::Kind::Bob:
        p.offset.y += k.amplitude * std::sin(phase);
        break;
      case AnimationTrack::Kind::Rotate:
        p.rotation += Mathf::LerpUnclamped(k.from.x, k.to.x, e);
        break;
    }
  }
}

AnimationTrack AnimationClip::Fade(float from, float to, float duration, Ease ease) {
  AnimationTrack k;
  k.kind = AnimationTrack::Kind::Fade;
  k.from = {from, from};
  k.to = {to, to};
  k.duration = duration;
  k.ease = ease;
  return k;
}

AnimationTrack AnimationClip::Move(Vector2 from, Vector2 to, float duration, Ease ease) {
  AnimationTrack k;
  k.kind = AnimationTrack::Kind::Move;
  k.from = from;
  k.to = to;
  k.duration = duration;
  k.ease = ease;
  return k;
}

AnimationTrack AnimationClip::Scale(float from, float to, float duration, Ease ease) {
  // Fade fills x and y alike, which is what a uniform scale needs.
  AnimationTrack k = Fade(from, to, duration, ease);
  k.kind = AnimationTrack::Kind::Scale;
  return k;
}

AnimationTrack AnimationClip::Pulse(float amplitude, float frequency, float duration) {
  AnimationTrack k;
  k.kind = AnimationTrack::Kind::Pulse;
  k.amplitude = amplitude;
  k.frequency = frequency;
  k.duration = duration;
  return k;
}

AnimationTrack AnimationClip::Shake(float amplitude, float frequency, float duration) {
  AnimationTrack k = Pulse(amplitude, frequency, duration);
  k.kind = AnimationTrack::Kind::Shake;
  return k;
}

AnimationTrack AnimationClip::Bob(float amplitude, float frequency, float duration) {
  AnimationTrack k = Pulse(amplitude, frequency, duration);
  k.kind = AnimationTrack::Kind::Bob;
  return k;
}
