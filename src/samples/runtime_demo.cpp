/*
 * Runs a small loop of spawning and landing. The director creates an orb from a template every
 * 0.25 s; each orb flies to a random point, pauses, raises a shared event and shrinks away. The
 * director counts those events and prints the totals on quitting.
 */
#include "samples/runtime_demo.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"

namespace {

class DemoOrb : public Component {
 public:
  // Static, so the director subscribes once for every orb, whenever it is spawned.
  static inline Event<int> OnOrbLanded;
  int index = 0;

  void Start() override {
    Vector3 target{Random::Float(-6, 6), Random::Float(-3, 3), 0};
    Tween::Move(gameObject(), target, Random::Float(0.3f, 0.8f))
        .SetEase(Ease::OutBack)
        .OnComplete([this] { StartRoutine(Land()); });
  }

 private:
  Routine Land() {
    co_await WaitForSeconds(0.2f);
    Tween::Scale(gameObject(), {0, 0, 0}, 0.3f).SetEase(Ease::InBack);
    OnOrbLanded(index);
    // The delay matches the shrinking tween, so the orb goes as it reaches zero size.
    Destroy(gameObject(), 0.3f);
  }
};

class DemoDirector : public Component {
 public:
  int spawned = 0, landed = 0, frames = 0;

  // Paired with the removal in OnDisable, as the static event outlives the director.
  void OnEnable() override { DemoOrb::OnOrbLanded.Add(this, &DemoDirector::Landed); }
  void OnDisable() override { DemoOrb::OnOrbLanded.Remove(this); }
  void Start() override { StartRoutine(Spawn()); }
  void Update() override { ++frames; }
  void OnApplicationQuit() override {
    std::printf(
        "RuntimeDemo: %.2f s, %d frames, %d orbs spawned, %d landed, %zu objects, %d tweens\n",
        Time::time, frames, spawned, landed, Engine::Get().roots().size(), Tween::ActiveCount());
    std::fflush(stdout);
  }

 private:
  void Landed(int) { ++landed; }
  Routine Spawn() {
    for (;;) {
      GameObject* orb = Instantiate("demo/orb", {0, -5, 0}, 0, transform());
      // The index is set after creation, well before the orb reports it on landing. A failed spawn
      // isn't counted.
      if (orb) orb->GetComponent<DemoOrb>()->index = spawned++;
      co_await WaitForSeconds(0.25f);
    }
  }
};

}  // namespace

void RegisterRuntimeDemo() {
  Templates::Register("demo/orb", [] {
    GameObject* go = GameObject::Create("Orb");
    go->AddComponent<DemoOrb>();
    return go;
  });
  SceneManager::RegisterScene("RuntimeDemo", [](const std::string&) {
    GameObject* root = GameObject::Create("Director");
    root->AddComponent<DemoDirector>();
  });
}
