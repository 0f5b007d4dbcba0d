#pragma once
// Small interface animations: a clip is a set of tracks, each changing one thing of an object (or
// of a child, by path) over part of the clip's time. Values are relative to the object's rest
// state taken when its animator starts: moves add to the anchored position, scales multiply the
// scale, fades set the alpha of the object's CanvasGroup.
//
//   fade   alpha from -> to                   move  anchored offset from -> to (canvas units)
//   scale  scale factor from -> to            pulse scale 1 + amplitude * sin(2 pi frequency t)
//   shake  offset of amplitude, dying out     bob   vertical offset amplitude * sin(2 pi f t)
//   rotate degrees from -> to

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/tween.h"

class GameObject;

struct AnimationTrack {
  enum class Kind { Fade, Move, Scale, Pulse, Shake, Bob, Rotate };
  Kind kind = Kind::Fade;
  /// Child path from the animated object ("" is the object itself).
  std::string target;
  /// Seconds into the clip where this track starts, and how long it runs.
  float start = 0;
  float duration = 0.25f;
  Ease ease = Ease::Linear;
  /// Fade, Scale (x and y), Rotate: x only; Move: both.
  Vector2 from{0, 0};
  Vector2 to{1, 1};
  /// Pulse, Shake, Bob.
  float amplitude = 0.1f;
  float frequency = 2;
};

/// What a clip does to one object at one moment, relative to the object's rest state.
struct AnimationPose {
  GameObject* go = nullptr;
  Vector2 offset;
  Vector2 scale{1, 1};
  float rotation = 0;
  /// Negative: the clip leaves the alpha alone.
  float alpha = -1;
};

/// What a track changes, as it was at rest.
struct AnimationRest {
  Vector2 anchoredPosition;
  Vector3 localScale{1, 1, 1};
  float rotationZ = 0;
  float alpha = 1;
};

class AnimationClip {
 public:
  std::string name;
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  /// The end of the last track, seconds.
  float length() const;
  /// The poses of the objects this clip moves at clip time t (wrapped when looping); tracks on
  /// one object compose (a move and a bob add up). Objects that cannot be found are skipped.
  void Evaluate(GameObject* root, float t, std::vector<AnimationPose>& out) const;

  // Builders for clips made in code.
  static AnimationTrack Fade(float from, float to, float duration, Ease ease = Ease::Linear);
  static AnimationTrack Move(Vector2 from, Vector2 to, float duration, Ease ease = Ease::Linear);
  static AnimationTrack Scale(float from, float to, float duration, Ease ease = Ease::Linear);
  static AnimationTrack Pulse(float amplitude, float frequency, float duration);
  static AnimationTrack Shake(float amplitude, float frequency, float duration);
  static AnimationTrack Bob(float amplitude, float frequency, float duration);
};

/// Remembers and restores the rest state of the objects clips move.
namespace AnimationRestState {
AnimationRest Capture(GameObject* go);
void Restore(GameObject* go, const AnimationRest& rest);
/// rest changed by pose; a fade adds a CanvasGroup when the object has none.
void Apply(const AnimationPose& pose, const AnimationRest& rest);
}  // namespace AnimationRestState
