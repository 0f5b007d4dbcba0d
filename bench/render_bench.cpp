// Drawing cost of a busy battle-like scene into the 1920x1080 offscreen target: a spline hill,
// three backdrop layers, thirty sprites, three track strips and three hundred particles.
// Set CR_RENDER_SHOT=/path/frame.png to also keep the measured frame as a picture.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/runtime.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/art_library.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/sorting_group.h"
#include "platform/render/spline_shape.h"
#include "platform/render/sprite_renderer.h"

namespace {

SpriteRenderer* SpriteAt(const char* art, float unitsHigh, Vector3 at, const char* layer,
                         int order = 0, Transform* parent = nullptr) {
  auto* go = GameObject::Create(art, parent);
  go->transform()->SetLocalPosition(at);
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = ArtLibrary::GetSprite(art, unitsHigh);
  sr->sortingLayerName = layer;
  sr->sortingOrder = order;
  return sr;
}

void BuildBusyScene() {
  Random::InitState(3);
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag(Camera::MAIN_CAMERA_TAG);
  camGo->transform()->SetLocalPosition({0, 1.5f, -20});
  camGo->AddComponent<Camera>()->backgroundColor = Color::FromBytes(132, 204, 240);

  // Backdrop: far hills, nearer tinted hills, clouds; each layer wider than the view.
  for (int i = -1; i <= 1; ++i) {
    SpriteAt("demo/hill_backdrop", 6.5f, {i * 25.5f, 0.5f, 0}, "Background", 0);
    SpriteAt("demo/hill_backdrop", 5.0f, {i * 19.6f + 6, -0.5f, 0}, "Parallax", 0);
    SpriteAt("demo/cloud", 1.8f, {i * 9.0f + 2, 6.0f + i * 0.6f, 0}, "Parallax", 1);
  }

  // The ground.
  auto* ground = GameObject::Create("Ground")->AddComponent<SplineShape>();
  ground->sortingLayerName = "Ground";
  ground->SetControlPoints(
      {{-30, -3}, {-18, -2}, {-10, -4}, {-3, -2.5f}, {4, -3.5f}, {11, -1.5f}, {18, -3}, {30, -2}});
  ground->SetSamplesPerSegment(12);
  ground->profile.fillSprite = ArtLibrary::GetSprite("demo/ground_fill", 2.5f);
  ground->profile.edgeSprite = ArtLibrary::GetSprite("demo/grass_edge", 0.8f);
  ground->profile.edgeHeight = 0.8f;
  ground->profile.edgeOffset = 0.6f;

  // Ten carts: hull and two wheels each (30 sprites), three of them with a track strip.
  SpritePtr tread = ArtLibrary::GetSprite("demo/tread_tile", 0.25f);
  for (int i = 0; i < 10; ++i) {
    float x = -11 + i * 2.5f;
    auto* cart = GameObject::Create("cart");
    cart->transform()->SetLocalPosition({x, ground->HeightAt(x) + 0.9f, 0});
    cart->transform()->SetLocalEulerAngles({0, 0, (i % 3 - 1) * 6.0f});
    auto* group = cart->AddComponent<SortingGroup>();
    group->sortingLayerName = "Tanks";
    group->sortingOrder = i;
    SpriteAt("demo/cart_hull", 1.0f, {0, 0.2f, 0}, "Default", 1, cart->transform());
    SpriteAt("demo/wheel", 0.55f, {-0.6f, -0.35f, 0}, "Default", 2, cart->transform());
    SpriteAt("demo/wheel", 0.55f, {0.6f, -0.35f, 0}, "Default", 2, cart->transform());
    if (i % 3 == 0) {
      auto* lr = GameObject::Create("track", cart->transform())->AddComponent<LineRenderer>();
      lr->useWorldSpace = false;
      lr->loop = true;
      lr->positions = {{-0.95f, -0.35f}, {-0.6f, -0.7f}, {0.6f, -0.7f},
                       {0.95f, -0.35f},  {0.6f, 0.0f},   {-0.6f, 0.0f}};
      lr->startWidth = lr->endWidth = 0.18f;
      lr->texture = tread;
      lr->textureMode = LineTextureMode::Tile;
      lr->tileLength = 0.36f;
      lr->sortingOrder = 3;
    }
  }

  // Dust: three hundred puffs alive at once.
  auto* dustGo = GameObject::Create("dust");
  dustGo->transform()->SetLocalPosition({-2, -2, 0});
  auto* dust = dustGo->AddComponent<ParticleSystem>();
  dust->sortingLayerName = "Effects";
  dust->rateOverTime = 0;
  dust->maxParticles = 300;
  dust->startLifetime = 1000;
  dust->startSpeed = {0.5f, 3.5f};
  dust->startSize = {0.3f, 0.9f};
  dust->angle = 60;
  dust->radius = 3;
  dust->startColor = Color::FromBytes(225, 200, 160, 200);
  dust->sprite = ArtLibrary::GetSprite("demo/puff", 0.8f);
  dust->Emit(300);
  dust->Simulate(0.6f);
}

struct Session {
  Session() {
    Log::SetLevel(LogLevel::Error);
    RuntimeConfig cfg;
    cfg.windowWidth = 1920;
    cfg.windowHeight = 1080;
    Runtime::Start(cfg);
  }
  ~Session() { Runtime::Stop(); }
};

}  // namespace

static void BM_RenderBusyScene1080p(benchmark::State& state) {
  Session s;
  BuildBusyScene();
  Runtime::RunFrame();
  for (auto _ : state) RenderSystem::DrawFrame();
  if (const char* shot = std::getenv("CR_RENDER_SHOT")) RenderSystem::SaveScreenshot(shot);
}
BENCHMARK(BM_RenderBusyScene1080p)->Unit(benchmark::kMillisecond);

// The same frame with one kind of renderer left on, to see where the time goes. "Camera"
// keeps no renderer at all: the cost of clearing the output.
template <class Keep>
static void BM_RenderOnly(benchmark::State& state) {
  Session s;
  BuildBusyScene();
  for (Renderer* r : Renderer::all())
    if (!dynamic_cast<Keep*>(r)) r->SetEnabled(false);
  Runtime::RunFrame();
  for (auto _ : state) RenderSystem::DrawFrame();
}
BENCHMARK(BM_RenderOnly<SpriteRenderer>)
    ->Name("BM_RenderOnly/sprites")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOnly<SplineShape>)->Name("BM_RenderOnly/spline")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOnly<LineRenderer>)->Name("BM_RenderOnly/lines")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOnly<ParticleSystem>)
    ->Name("BM_RenderOnly/particles")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOnly<Camera>)->Name("BM_RenderOnly/clearOnly")->Unit(benchmark::kMillisecond);
