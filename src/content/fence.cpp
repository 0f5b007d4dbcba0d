/*
 * Draws a wooden barrier from rounded rectangles and registers it as a template. Registration only
 * hands over the builder. When that runs, it makes one root that carries the ground layer and the
 * collider, with the two pictures as children. Both pictures share one canvas size and pivot, so
 * posts and planks line up without offsets of their own.
 */
#include "content/fence.h"

#include <vector>

#include "battle/world/battle_layers.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/art_library.h"
#include "platform/render/sprite_renderer.h"

namespace {

constexpr int PX = 150;  // picture width in pixels
constexpr int PY = 200;  // picture height in pixels
constexpr float PPU = 100;

const Color OUTLINE = Color::FromBytes(58, 36, 20);
const Color POST = Color::FromBytes(128, 84, 46);
const Color PLANK = Color::FromBytes(176, 120, 66);
const Color STRIPE = Color::FromBytes(232, 72, 52);

ArtShape Box(Rect r, Color fill, float corner = 4) {
  ArtShape s;
  s.kind = ArtShape::Kind::RoundedRect;
  s.rect = r;
  s.radius = corner;
  s.fill = fill;
  s.outline = OUTLINE;
  s.outlineWidth = 4;
  return s;
}

// Two posts, sunk a little into the ground, behind the planks.
std::vector<ArtShape> Posts() {
  // Rects are in picture pixels: the second post ends at 104 + 28 = 132, leaving 18 on the right
  // as on the left.
  return {Box({18, 8, 28, 188}, POST), Box({104, 8, 28, 188}, POST)};
}

// Three planks with a red warning stripe on the middle one.
std::vector<ArtShape> Planks() {
  // The stripe spans 78 to 96 within the middle plank's 72 to 102, a margin of 6 on either side.
  return {Box({4, 22, 142, 30}, PLANK), Box({4, 72, 142, 30}, PLANK),
          Box({36, 78, 78, 18}, STRIPE, 3), Box({4, 122, 142, 30}, PLANK)};
}

SpritePtr Picture(const char* name, const std::vector<ArtShape>& shapes) {
  // The foot sinks 0.6 units below the root, which stands 0.45 above the ground line.
  return ArtLibrary::GetShapeSprite(name, shapes, PX, PY, PPU, {0.5f, 0.3f});
}

GameObject* BuildFence() {
  GameObject* root = GameObject::Create("Fence");
  root->SetTag(GameObject::UNTAGGED);
  int ground = LayerMask::NameToLayer(BattleLayers::GROUND);
  // A negative index means the layer name is unknown; the root then keeps its default layer.
  if (ground >= 0) root->layer = ground;

  GameObject* back = GameObject::Create("Posts", root->transform());
  auto* posts = back->AddComponent<SpriteRenderer>();
  posts->sprite = Picture("battle/fence_posts", Posts());
  posts->sortingLayerName = "Tanks";
  posts->sortingOrder = -50;

  GameObject* front = GameObject::Create("Planks", root->transform());
  auto* planks = front->AddComponent<SpriteRenderer>();
  planks->sprite = Picture("battle/fence_planks", Planks());
  planks->sortingLayerName = "Front Platform";
  planks->sortingOrder = 10;

  auto* box = root->AddComponent<BoxCollider2D>();
  box->SetSize({Fence::COLLIDER_WIDTH, Fence::COLLIDER_HEIGHT});
  // Centres the box at 8 / 2 - 0.45 = 3.55, so it reaches from -0.45, the ground line, up to 7.55.
  box->SetOffset({0, Fence::COLLIDER_HEIGHT / 2 - 0.45f});
  box->friction = 0.2f;
  return root;
}

}  // namespace

void RegisterFenceTemplate() {
  Templates::Register(Fence::TEMPLATE, BuildFence);
}
