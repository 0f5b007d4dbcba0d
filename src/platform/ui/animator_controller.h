#pragma once
// The states an animator moves between, the clip each plays, and the transitions: on a trigger,
// on a bool flag, or when the clip has played (exit time). Built in code or read from JSON:
//
//   { "defaultState": "Hidden",
//     "clips": { "Show": { "loop": false, "tracks": [
//         { "kind": "fade", "from": 0, "to": 1, "duration": 0.3, "ease": "easeOutQuad" },
//         { "kind": "scale", "from": 0.8, "to": 1, "duration": 0.3, "ease": "easeOutBack" },
//         { "kind": "move", "target": "Icon", "from": [0, -40], "to": [0, 0], "start": 0.1 } ] } },
//     "states": [ { "name": "Hidden" }, { "name": "Shown", "clip": "Show", "speed": 1 } ],
//     "transitions": [
//         { "from": "Hidden", "to": "Shown", "trigger": "open" },
//         { "from": "*", "to": "Hidden", "bool": "visible", "value": false },
//         { "from": "Pop", "to": "Idle", "exitTime": 1.0 } ] }

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/animation_clip.h"

struct AnimatorCondition {
  enum class Kind { Trigger, If, IfNot };
  Kind kind = Kind::Trigger;
  std::string parameter;
};

struct AnimatorTransition {
  /// Empty or "*": from any state (never into the state it is already in).
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  /// Also (or only, without conditions) waits until this share of the clip has played.
  bool hasExitTime = false;
  float exitTime = 1;
};

struct AnimatorState {
  std::string name;
  /// Clip name; empty plays nothing (the object rests).
  std::string clip;
  float speed = 1;
};

class AnimatorController {
 public:
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimationClip> clips;

  const AnimatorState* FindState(const std::string& name) const;
  const AnimationClip* FindClip(const std::string& name) const;

  /// A controller with one state, named after the clip, that plays it from the start (for
  /// ever when the clip loops).
  static std::shared_ptr<AnimatorController> Playing(AnimationClip clip);

  /// Reads a controller; on a fault returns false and *error names the source and the field.
  static bool FromJson(const std::string& text, const std::string& source, AnimatorController* out,
                       std::string* error);
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& path, std::string* error);
};
