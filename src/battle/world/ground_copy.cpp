#include "battle/world/ground_copy.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/edge_collider2d.h"
#include "state/global_manager.h"

namespace {

constexpr const char* FRONT_LAYER = "Front Platform";
constexpr const char* BACK_LAYER = "Back Platform";

// The start of the ground, asked for by the computer player every time it thinks: kept with the
// line, offset and placement it was found on, and looked for again when any of them differs.
struct StartOfGround {
  const EdgeCollider2D* edge = nullptr;
  uint64_t placement = 0;
  Vector2 offset;
  std::vector<Vector2> points;
  Vector2 start;

  bool Holds(const EdgeCollider2D* e, uint64_t stamp) const {
    return edge == e && placement == stamp &&
           std::bit_cast<uint32_t>(offset.x) == std::bit_cast<uint32_t>(e->offset().x) &&
           std::bit_cast<uint32_t>(offset.y) == std::bit_cast<uint32_t>(e->offset().y) &&
           points.size() == e->points().size() &&
           std::memcmp(points.data(), e->points().data(), points.size() * sizeof(Vector2)) == 0;
  }
};
StartOfGround gStart;

}  // namespace

const SplineProfile* GroundCopy::ProfileFor(int location) const {
  using L = GlobalManager::Location;
  switch (static_cast<L>(location)) {
    case L::Field:
      return &secondFieldPlatform;
    case L::Desert:
      return &secondDesertPlatform;
    case L::Forest:
      return &secondForestPlatform;
    case L::Jungle:
      return &secondJunglePlatform;
    case L::Mountain:
      return &secondMountainPlatform;
  }
  return nullptr;
}

void GroundCopy::Start() {
  auto* shape = GetComponent<SplineShape>();
  if (shape) shape->sortingLayerName = FRONT_LAYER;
  groundShape = shape;

  GameObject* twin = Instantiate(gameObject(), transform()->position(), 0);
  if (twin) {
    if (auto* twinShape = twin->GetComponent<SplineShape>()) {
      twinShape->sortingLayerName = BACK_LAYER;
      // The copy shows only between its own surface and the ground's, COPY_OFFSET lower; below
      // that the ground hides it, so its fill is just a band (a screen's width of drawing saved).
      twinShape->fillDepth = COPY_OFFSET.y + COPY_FILL_MARGIN;
      // Only the known locations have a second profile; elsewhere the copy keeps the ground's.
      if (GlobalManager* global = GlobalManager::Instance.get()) {
        if (const SplineProfile* p = ProfileFor(static_cast<int>(global->selectLocation))) {
          twinShape->SetProfile(*p);
        }
      }
    }
    // Scenery only: nothing collides with the copy and it answers no questions.
    if (auto* own = twin->GetComponent<GroundCopy>()) Engine::Get().DestroyImmediate(own);
    for (auto* edge : twin->GetComponents<EdgeCollider2D>()) Engine::Get().DestroyImmediate(edge);
    twin->SetTag(GameObject::UNTAGGED);
    twin->name = gameObject()->name + " Copy";
    twin->transform()->SetParent(transform(), false);
    twin->transform()->SetLocalPosition(COPY_OFFSET);
    twin->transform()->SetLocalEulerAngles({});
    copy_ = twin;
  }

  groundCollider = GetComponent<EdgeCollider2D>();
  if (!groundCollider)
    Log::Warning("GroundCopy on '", gameObject()->name, "' has no edge collider");
}

Vector2 GroundCopy::GetClosestPoint(Vector2 pos) {
  EdgeCollider2D* edge = groundCollider.get();
  if (!edge || edge->points().empty()) return pos;
  return edge->ClosestPoint(pos);
}

Vector2 GroundCopy::GetStartingPosition() {
  EdgeCollider2D* edge = groundCollider.get();
  if (!edge || edge->points().empty()) return {};
  uint64_t stamp = edge->transform()->worldStamp();
  if (!gStart.Holds(edge, stamp)) {
    gStart.start = GetClosestPoint({edge->points().front().x + 10, 0});
    gStart.edge = edge;
    gStart.placement = stamp;
    gStart.offset = edge->offset();
    gStart.points = edge->points();
  }
  return gStart.start;
}

Vector2 GroundCopy::GetEndPosition() {
  EdgeCollider2D* edge = groundCollider.get();
  if (!edge || edge->points().empty()) return {};
  int index = std::max(0, edge->pointCount() - 7);
  return GetClosestPoint({edge->points()[static_cast<size_t>(index)].x - 30, 0});
}
