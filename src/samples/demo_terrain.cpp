#include "samples/demo_terrain.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/render/art_library.h"
#include "platform/render/spline_shape.h"

namespace {

constexpr int FLAT_START = 4;
// Edge art: the surface line is 34 px below the top of a 96 px strip.
constexpr float EDGE_ART_HEIGHT = 96, EDGE_SURFACE = 34;

SplineProfile Profile(const std::string& location, const char* fill, const char* edge,
                      const char* name) {
  SplineProfile p;
  p.name = name;
  p.fillSprite = ArtLibrary::GetSprite(location + "/" + fill, 2.56f);
  p.fillTileSize = {2.56f, 2.56f};
  p.edgeSprite = ArtLibrary::GetSprite(location + "/" + edge, 0.96f);
  p.edgeHeight = EDGE_ART_HEIGHT / 100;
  p.edgeOffset = EDGE_SURFACE / EDGE_ART_HEIGHT;
  return p;
}

}  // namespace

float DemoHillHeight(const DemoTerrainDef& def, int index, float jitter) {
  if (index < FLAT_START) return def.baseY;
  float x = static_cast<float>(index - FLAT_START) * def.step;
  float wave = std::sin(x * 0.045f) * 0.7f + std::sin(x * 0.11f + 1.3f) * 0.3f;
  return def.baseY + def.amplitude * (wave + jitter);
}

SplineShape* BuildDemoTerrain(const DemoTerrainDef& def) {
  int count = static_cast<int>(def.length / def.step) + 1;
  std::vector<Vector2> points;
  points.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    float jitter = Random::Float(-0.25f, 0.25f);
    points.push_back(
        {def.startX + static_cast<float>(i) * def.step, DemoHillHeight(def, i, jitter)});
  }

  GameObject* backGo = GameObject::Create("Ground Back");
  auto* back = backGo->AddComponent<SplineShape>();
  back->sortingLayerName = "Ground";
  back->sortingOrder = -1;
  back->SetSamplesPerSegment(10);
  // Only a strip of it shows above the ground in front: no need to fill it deep.
  back->fillBottom = def.baseY - 2 * def.amplitude - 1;
  // The copy behind is offset half a step and raised, so its crests peek over the ground.
  std::vector<Vector2> backPoints;
  for (const Vector2& p : points) backPoints.push_back({p.x + def.step * 0.5f, p.y + 1.3f});
  back->SetControlPoints(std::move(backPoints));
  back->SetProfile(Profile(def.location, "fill_back", "edge_back", "field back"));

  GameObject* go = GameObject::Create("Ground");
  auto* ground = go->AddComponent<SplineShape>();
  ground->sortingLayerName = "Ground";
  ground->SetSamplesPerSegment(10);
  ground->fillBottom = def.baseY - 14;
  ground->SetControlPoints(points);
  ground->SetProfile(Profile(def.location, "fill", "edge", "field"));
  auto* edge = go->AddComponent<EdgeCollider2D>();
  edge->SetPoints(ground->Sample());
  edge->friction = 0.9f;
  return ground;
}
