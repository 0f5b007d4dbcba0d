/*
 * Builds controllers from JSON or from a single clip, and finds their states and clips by name.
 * FromJson reads clips, then states, then transitions, because each part names things in the one
 * before and those names are checked at once. Everything goes into a local controller that is
 * moved to the caller's only after the last check, so a fault leaves the caller's untouched. The
 * first fault ends the reading, and its message carries the source and the field's path.
 */
#include "platform/ui/animator_controller.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <utility>

namespace {

using nlohmann::json;

// Typed field access for one read. A key that is absent and not required leaves the output alone,
// so whatever default the caller put there stands; a key of the wrong type is a fault.
struct Reader {
  std::string source;
  std::string* error;
  // The result is false in every case, so callers can report and leave in one return. A message
  // reads like "menu.json: clips.Show.loop: expected true or false". The error pointer may be
  // null.
  bool Fail(const std::string& field, const std::string& what) {
    if (error) *error = source + ": " + field + ": " + what;
    return false;
  }
  bool Number(const json& j, const char* key, const std::string& at, float* out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) return Fail(at + "." + key, "expected a number");
    *out = j[key].get<float>();
    return true;
  }
  // A number (both components) or a pair [x, y].
  bool Pair(const json& j, const char* key, const std::string& at, Vector2* out) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    // A plain 0.8 becomes (0.8, 0.8), which suits kinds that read only x as well as a uniform
    // scale.
    if (v.is_number()) {
      float f = v.get<float>();
      *out = {f, f};
      return true;
    }
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
      *out = {v[0].get<float>(), v[1].get<float>()};
      return true;
    }
    return Fail(at + "." + key, "expected a number or [x, y]");
  }
  bool String(const json& j, const char* key, const std::string& at, std::string* out,
              bool required) {
    // Being required concerns only an absent key; an empty string that is present passes.
    if (!j.contains(key)) return required ? Fail(at + "." + key, "missing") : true;
    if (!j[key].is_string()) return Fail(at + "." + key, "expected a string");
    *out = j[key].get<std::string>();
    return true;
  }
};

// The match is exact and in lower case. An unknown name leaves the output unchanged.
bool ParseKind(const std::string& s, AnimationTrack::Kind* k) {
  using K = AnimationTrack::Kind;
  static const std::pair<const char*, K> NAMES[] = {
      {"fade", K::Fade},   {"move", K::Move}, {"scale", K::Scale},  {"pulse", K::Pulse},
      {"shake", K::Shake}, {"bob", K::Bob},   {"rotate", K::Rotate}};
  for (auto& [n, v] : NAMES)
    if (s == n) {
      *k = v;
      return true;
    }
  return false;
}

}  // namespace

// The pointer leads into the states vector, so adding or removing states can leave it dangling.
// With equal names the first one is found.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// As with FindState, the pointer is good only while the clips vector is unchanged.
const AnimationClip* AnimatorController::FindClip(const std::string& name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

// The clip's name also serves as the state's name and the default state. It must not be empty,
// since a state with an empty clip name plays nothing.
std::shared_ptr<AnimatorController> AnimatorController::Playing(AnimationClip clip) {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = clip.name;
  c->states = {{clip.name, clip.name, 1}};
  // Moved last, because the lines above still read the clip's name.
  c->clips = {std::move(clip)};
  return c;
}

bool AnimatorController::FromJson(const std::string& text, const std::string& source,
                                  AnimatorController* out, std::string* error) {
  Reader r{source, error};
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // reports.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return r.Fail("(file)", "not a JSON object");
  AnimatorController c;
  if (!r.String(root, "defaultState", "", &c.defaultState, false)) return false;

  if (root.contains("clips")) {
    if (!root["clips"].is_object()) return r.Fail("clips", "expected an object");
    for (auto& [name, cj] : root["clips"].items()) {
      std::string at = "clips." + name;
      if (!cj.is_object()) return r.Fail(at, "expected an object");
      AnimationClip clip;
      clip.name = name;
      if (cj.contains("loop")) {
        if (!cj["loop"].is_boolean()) return r.Fail(at + ".loop", "expected true or false");
        clip.loop = cj["loop"].get<bool>();
      }
      if (cj.contains("tracks") && !cj["tracks"].is_array())
        return r.Fail(at + ".tracks", "expected an array");
      int i = 0;
      // A clip without tracks is accepted and has length 0.
      for (auto& tj : cj.value("tracks", json::array())) {
        std::string tat = at + ".tracks[" + std::to_string(i++) + "]";
        if (!tj.is_object()) return r.Fail(tat, "expected an object");
        AnimationTrack k;
        std::string kind, ease;
        if (!r.String(tj, "kind", tat, &kind, true)) return false;
        if (!ParseKind(kind, &k.kind))
          return r.Fail(tat + ".kind", "unknown kind \"" + kind + "\"");
        // The defaults depend on the kind and must be set before the fields are read, as absent
        // keys keep them. A move given only "from": [0, -40] then slides to offset 0, its rest
        // position, and a scale given only "to" starts from factor 1.
        if (k.kind == AnimationTrack::Kind::Scale) k.from = {1, 1};
        if (k.kind == AnimationTrack::Kind::Move || k.kind == AnimationTrack::Kind::Rotate)
          k.to = {0, 0};
        // The chain stops at the first fault, whose message the reader has already written.
        if (!r.String(tj, "target", tat, &k.target, false) ||
            !r.Number(tj, "start", tat, &k.start) || !r.Number(tj, "duration", tat, &k.duration) ||
            !r.Pair(tj, "from", tat, &k.from) || !r.Pair(tj, "to", tat, &k.to) ||
            !r.Number(tj, "amplitude", tat, &k.amplitude) ||
            !r.Number(tj, "frequency", tat, &k.frequency) ||
            !r.String(tj, "ease", tat, &ease, false))
          return false;
        // Without an ease the track stays linear.
        if (!ease.empty() && !ParseEase(ease.c_str(), &k.ease))
          return r.Fail(tat + ".ease", "unknown ease \"" + ease + "\"");
        // Zero is allowed: Evaluate treats a track without duration as finished.
        if (k.duration < 0 || k.start < 0) return r.Fail(tat, "negative time");
        clip.tracks.push_back(k);
      }
      c.clips.push_back(std::move(clip));
    }
  }

  // Refusing an empty list here is what makes the front() call below valid.
  if (!root.contains("states") || !root["states"].is_array() || root["states"].empty())
    return r.Fail("states", "expected a non-empty array");
  int i = 0;
  for (auto& sj : root["states"]) {
    std::string at = "states[" + std::to_string(i++) + "]";
    if (!sj.is_object()) return r.Fail(at, "expected an object");
    AnimatorState s;
    if (!r.String(sj, "name", at, &s.name, true) || !r.String(sj, "clip", at, &s.clip, false) ||
        !r.Number(sj, "speed", at, &s.speed))
      return false;
    // A state may leave out its clip, but one it names must have been read above.
    if (!s.clip.empty() && !c.FindClip(s.clip))
      return r.Fail(at + ".clip", "no clip \"" + s.clip + "\"");
    // Checked before the push, or the state would find itself. Lookups are by name, so a second
    // state of the same name could never be reached.
    if (c.FindState(s.name)) return r.Fail(at + ".name", "state \"" + s.name + "\" twice");
    c.states.push_back(s);
  }
  // Without a named default, the first state listed is used.
  if (c.defaultState.empty()) c.defaultState = c.states.front().name;
  if (!c.FindState(c.defaultState))
    return r.Fail("defaultState", "no state \"" + c.defaultState + "\"");

  if (root.contains("transitions") && !root["transitions"].is_array())
    return r.Fail("transitions", "expected an array");
  i = 0;
  for (auto& tj : root.value("transitions", json::array())) {
    std::string at = "transitions[" + std::to_string(i++) + "]";
    if (!tj.is_object()) return r.Fail(at, "expected an object");
    AnimatorTransition t;
    std::string trigger, flag;
    if (!r.String(tj, "from", at, &t.from, false) || !r.String(tj, "to", at, &t.to, true) ||
        !r.String(tj, "trigger", at, &trigger, false) || !r.String(tj, "bool", at, &flag, false))
      return false;
    // A "*" and an absent "from" both end up empty, the form in which the animator recognises a
    // transition from any state.
    if (t.from == "*") t.from.clear();
    if (!t.from.empty() && !c.FindState(t.from))
      return r.Fail(at + ".from", "no state \"" + t.from + "\"");
    if (!c.FindState(t.to)) return r.Fail(at + ".to", "no state \"" + t.to + "\"");
    // A trigger and a bool may be given together; both must then hold.
    if (!trigger.empty()) t.conditions.push_back({AnimatorCondition::Kind::Trigger, trigger});
    if (!flag.empty()) {
      // The flag is expected to be true unless "value" says false, which turns the condition into
      // IfNot.
      bool value = true;
      if (tj.contains("value")) {
        if (!tj["value"].is_boolean()) return r.Fail(at + ".value", "expected true or false");
        value = tj["value"].get<bool>();
      }
      t.conditions.push_back(
          {value ? AnimatorCondition::Kind::If : AnimatorCondition::Kind::IfNot, flag});
    }
    if (tj.contains("exitTime")) {
      // The key's presence turns the wait on, next to any conditions: with a trigger and exitTime
      // 0.5, the trigger stays pending until half the clip has played.
      t.hasExitTime = true;
      if (!r.Number(tj, "exitTime", at, &t.exitTime)) return false;
    }
    // A transition with neither conditions nor an exit time would hold at once, and its state
    // would be left on the next Advance.
    if (t.conditions.empty() && !t.hasExitTime) {
      // Nothing to wait for: leave when the clip is done.
      t.hasExitTime = true;
      t.exitTime = 1;
    }
    c.transitions.push_back(std::move(t));
  }
  *out = std::move(c);
  return true;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path,
                                                                 std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return nullptr;
  }
  std::stringstream s;
  // An empty file gives an empty text, which FromJson rejects as not being a JSON object.
  s << in.rdbuf();
  auto c = std::make_shared<AnimatorController>();
  // The path is passed as the source, so faults name the file. The caller gets either a complete
  // controller or null.
  if (!FromJson(s.str(), path, c.get(), error)) return nullptr;
  return c;
}
