#pragma once
// Helpers for the menu tests: finding a scene's controller, tapping an interface element
// through the real pointer path, counting scene loads, setting the device's locale and hearing
// which effects play.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "sound/sound_manager.h"
#include "support/test_game.h"

/// The volumes of the effects of this sound playing now.
inline std::vector<float> Playing(SoundManager::Sound sound) {
  std::vector<float> out;
  for (auto& root : Engine::Get().roots())
    if (root->name == "Sound")
      if (auto* s = root->GetComponent<AudioSource>())
        if (s->clip == SoundManager::GetAudioClip(sound)) out.push_back(s->volume);
  return out;
}

/// The first component of this kind in the scene, or null.
template <class T>
T* FindInScene() {
  for (auto& root : Engine::Get().roots())
    if (T* t = root->GetComponentInChildren<T>(true)) return t;
  return nullptr;
}

/// The interface element a component sits on, or null.
inline RectTransform* RectOf(const Component* c) {
  return c ? dynamic_cast<RectTransform*>(c->transform()) : nullptr;
}

/// go or the first object below it with this name, depth first, or null.
inline GameObject* FindIn(GameObject* go, const std::string& name) {
  if (go->name == name) return go;
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (GameObject* found = FindIn(t->GetChild(i)->gameObject(), name)) return found;
  return nullptr;
}

/// A press and a release at the middle of the element, a frame each (canvas units).
inline void Tap(TestGame& game, const RectTransform* rt) {
  // Lay the interface out for the output first: headless frames draw nothing.
  if (Canvas* canvas = rt->gameObject()->GetComponentInParent<Canvas>())
    canvas->rootCanvas()->Refresh();
  Rect r = rt->worldRect();
  for (auto type : {PointerEvent::Type::Down, PointerEvent::Type::Up}) {
    PointerEvent e;
    e.type = type;
    // Taps are given y down on the 1920 x 1080 reference canvas.
    e.position = {r.x + r.width / 2, 1080 - (r.y + r.height / 2)};
    e.canvasSpace = true;
    Input::PushPointer(e);
    game.RunFrames(1);
  }
}

/// Counts the scenes built while it lives, by name.
class SceneLoadCounter {
 public:
  SceneLoadCounter() {
    SceneManager::OnSceneLoaded.Add(this, [this](std::string name) { ++loads[name]; });
  }
  ~SceneLoadCounter() { SceneManager::OnSceneLoaded.Remove(this); }
  int operator[](const std::string& name) const {
    auto it = loads.find(name);
    return it == loads.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, int> loads;
};

/// Sets LC_ALL, LC_MESSAGES and LANG as a device would have them (nullopt: unset) and puts
/// them back when it goes.
class DeviceLocale {
 public:
  DeviceLocale(std::optional<std::string> lang, std::optional<std::string> lcAll = std::nullopt,
               std::optional<std::string> lcMessages = std::nullopt) {
    for (const char* name : NAMES) {
      const char* v = std::getenv(name);
      saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    Set("LANG", lang);
    Set("LC_ALL", lcAll);
    Set("LC_MESSAGES", lcMessages);
  }
  ~DeviceLocale() {
    for (auto& [name, value] : saved_) Set(name.c_str(), value);
  }
  DeviceLocale(const DeviceLocale&) = delete;
  DeviceLocale& operator=(const DeviceLocale&) = delete;

 private:
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  static constexpr const char* NAMES[] = {"LANG", "LC_ALL", "LC_MESSAGES"};
  std::map<std::string, std::optional<std::string>> saved_;
};

/// Runs frames until the named scene is active or the seconds are up; the seconds it took.
inline double RunUntilScene(TestGame& game, const std::string& scene, double limit) {
  double start = Time::realtimeExact;
  while (SceneManager::activeSceneName() != scene && Time::realtimeExact - start < limit)
    game.RunFrames(1);
  return Time::realtimeExact - start;
}
