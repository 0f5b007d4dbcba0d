// Cost of one physics step in a battle-sized scene: 20 carts (hull and two wheels on wheel
// joints with motors) driving back and forth on a hill line of 500 points.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/runtime.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"

namespace {
float Hill(float x) {
  return 2 * std::sin(x * 0.05f) + 0.4f * std::sin(x * 0.37f);
}

GameObject* Body(const char* name, Vector2 at) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  go->AddComponent<Rigidbody2D>();
  return go;
}

struct Battlefield {
  std::vector<WheelJoint2D*> joints;

  Battlefield() {
    Log::SetLevel(LogLevel::Error);
    RuntimeConfig cfg;
    cfg.headless = true;
    cfg.frameTime = 0.02;
    Runtime::Start(cfg);
    GameObject* ground = GameObject::Create("ground");
    auto* edge = ground->AddComponent<EdgeCollider2D>();
    std::vector<Vector2> points;
    for (int i = 0; i < 500; ++i) {
      float x = -50 + i * 0.2f;
      points.push_back({x, Hill(x)});
    }
    edge->SetPoints(std::move(points));
    for (int c = 0; c < 20; ++c) {
      float x = -38 + c * 4.0f;
      float base = Hill(x) + 0.3f;
      GameObject* hull = Body("hull", {x, base + 0.75f});
      hull->AddComponent<BoxCollider2D>()->SetSize({1.6f, 0.3f});
      for (float dx : {-0.6f, 0.6f}) {
        GameObject* wheel = Body("wheel", {x + dx, base + 0.3f});
        wheel->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        auto* j = hull->AddComponent<WheelJoint2D>();
        j->connectedBody = wheel->GetComponent<Rigidbody2D>();
        j->anchor = {dx, -0.45f};
        j->useMotor = true;
        j->motor = {360, 1000};
        joints.push_back(j);
      }
    }
    // Let the carts settle on the ground before measuring.
    for (int i = 0; i < 50; ++i) Engine::Get().Step(Time::fixedDeltaTime);
  }
  ~Battlefield() { Runtime::Stop(); }
};

void BM_PhysicsStep20Carts(benchmark::State& state) {
  Battlefield field;
  int step = 0;
  for (auto _ : state) {
    // Turn around every two seconds so that the carts stay on the hill and awake.
    if (++step % 100 == 0)
      for (auto* j : field.joints) j->motor.motorSpeed = -j->motor.motorSpeed;
    Engine::Get().Step(Time::fixedDeltaTime);
  }
}
BENCHMARK(BM_PhysicsStep20Carts)->Unit(benchmark::kMicrosecond);

void BM_RaycastOnHill(benchmark::State& state) {
  Battlefield field;
  float x = -40;
  for (auto _ : state) {
    x = x > 40 ? -40 : x + 0.37f;
    benchmark::DoNotOptimize(Physics2D::Raycast({x, 10}, {0, -1}));
  }
}
BENCHMARK(BM_RaycastOnHill)->Unit(benchmark::kMicrosecond);
}  // namespace
