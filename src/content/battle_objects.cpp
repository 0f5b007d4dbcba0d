/*
 * Builds the battle's shell, damage number and health bar in code and registers their builder
 * functions as named templates. Each builder creates a game object, adds its components and links
 * those that refer to each other, then returns the root. Drawing order within the "Effects" layer
 * is set here too, so the parts of a bar stack correctly. The shell's picture is the only state
 * kept between builds.
 */
#include "content/battle_objects.h"

#include <algorithm>

#include "battle/bullet.h"
#include "battle/world/bar_fill.h"
#include "battle/world/battle_layers.h"
#include "battle/world/flying_damage_numbers.h"
#include "battle/world/health_bar.h"
#include "battle/world/health_bar_billboard.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/art_library.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text_mesh_renderer.h"
#include "sound/game_assets.h"

namespace {

using namespace BattleObjects;

// One unit of mass: the launch impulse is then the launch speed, which is what the catalogue's
// bulletSpeed means and what the guns' ballistic aim assumes.
constexpr float SHELL_MASS = 1.0f;

/// The shell picture turned a quarter left: the art points its nose along +x, while a shell flies
/// along its own up axis. Made once per renderer and density.
SpritePtr ShellSprite() {
  static SpritePtr cached;
  static const Renderer2D* owner = nullptr;
  static float density = 0;
  Renderer2D* renderer = RenderSystem::renderer();
  float ppu = ArtLibrary::pixelsPerUnit();
  // Reused only while both the renderer and the pixels per unit match those it was made with; a
  // change in either makes a new picture.
  if (cached && owner == renderer && density == ppu) return cached;
  Vector2 art = ArtLibrary::IntrinsicSize("fx/shell");
  if (art.x <= 0 || art.y <= 0) return nullptr;
  // The height follows the art's proportions, and the lower limits keep a tiny density from giving
  // an image with no pixels.
  int w = std::max(2, static_cast<int>(SHELL_LENGTH * ppu));
  int h = std::max(1, static_cast<int>(SHELL_LENGTH * ppu * art.y / art.x));
  auto image = ArtLibrary::Rasterize("fx/shell", w, h);
  if (!image) return nullptr;
  // Counter-clockwise quarter turn: source (x, y) lands at (y, width - 1 - x).
  ArtImage turned;
  // Width and height swap: a 4 x 2 source becomes 2 x 4. Its pixel (3, 0) at the nose end lands at
  // (0, 0), and (0, 0) at the tail lands at (0, 3), so the nose is in the first row.
  turned.width = image->height;
  turned.height = image->width;
  turned.rgba.resize(image->rgba.size());
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x)
      turned.rgba[static_cast<size_t>((image->width - 1 - x) * turned.width + y)] =
          image->rgba[static_cast<size_t>(y * image->width + x)];
  // The cache is written only on success, so a failed rasterization is tried again on the next
  // call.
  cached = ArtLibrary::MakeSprite("fx/shell_up", turned, ppu);
  owner = renderer;
  density = ppu;
  return cached;
}

GameObject* BuildShell() {
  GameObject* go = GameObject::Create("Shell");
  go->layer = LayerMask::NameToLayer(BattleLayers::BULLET);
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetMass(SHELL_MASS);
  // A fast shell can cross a thin collider between two physics steps; continuous detection sweeps
  // its path.
  rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  auto* picture = go->AddComponent<SpriteRenderer>();
  picture->sprite = ShellSprite();
  picture->sortingLayerName = "Effects";
  auto* bullet = go->AddComponent<Bullet>();
  bullet->rb = rb;
  bullet->bulletPicture = picture;
  return go;
}

GameObject* BuildDamageNumber() {
  GameObject* go = GameObject::Create("Damage Number");
  auto* text = go->AddComponent<TextMeshRenderer>();
  text->fontSize = DAMAGE_NUMBER_SIZE;
  text->bold = true;
  text->color = Color::white();
  text->outline = true;
  text->outlineColor = Color::FromHex("#1f2630");
  text->outlineWidth = 0.1f;
  text->alignment = TextMeshAlignment::Center;
  text->sortingLayerName = "Foreground";
  go->AddComponent<FlyingDamageNumbers>();
  return go;
}

BarFill* BarPicture(const char* name, const char* art, Transform* parent, int order) {
  // The fill sits inside the frame's rim: 492 x 44 of the frame's 512 x 64.
  const float width = BAR_WIDTH * 492.0f / 512.0f;
  const float height = BAR_HEIGHT * 44.0f / 64.0f;
  GameObject* go = GameObject::Create(name, parent);
  // The sprite's pivot is its left edge, so half the width to the left centres a full bar on its
  // parent, and a shorter fill keeps its left end in place.
  go->transform()->SetLocalPosition({-width / 2, 0, 0});
  auto* picture = go->AddComponent<SpriteRenderer>();
  picture->sprite = ArtLibrary::GetSprite(art, height, {0, 0.5f});
  picture->sortingLayerName = "Effects";
  picture->sortingOrder = order;
  auto* fill = go->AddComponent<BarFill>();
  fill->picture = picture;
  fill->fullWidth = width;
  fill->height = height;
  fill->SetFillAmount(1);
  return fill;
}

GameObject* BuildHealthBar() {
  GameObject* go = GameObject::Create("Health Bar");
  GameObject* frame = GameObject::Create("Frame", go->transform());
  auto* picture = frame->AddComponent<SpriteRenderer>();
  picture->sprite = ArtLibrary::GetSprite("ui/bar_frame", BAR_HEIGHT);
  picture->size = {BAR_WIDTH, BAR_HEIGHT};
  picture->sortingLayerName = "Effects";
  picture->sortingOrder = 10;
  auto* bar = go->AddComponent<HealthBar>();
  // Orders 11 and 12 put both fills over the frame at 10, with health over red, so red shows only
  // where it reaches past the health fill.
  bar->fillDamageImage = BarPicture("Damage Fill", "ui/bar_fill_red", go->transform(), 11);
  bar->fillImage = BarPicture("Health Fill", "ui/bar_fill", go->transform(), 12);
  go->AddComponent<HealthBarBillboard>();
  return go;
}

}  // namespace

void RegisterBattleObjects() {
  // Layers come first because BuildShell looks its layer up by name.
  RegisterBattleLayers();
  Templates::Register(SHELL, BuildShell);
  Templates::Register(DAMAGE_NUMBER, BuildDamageNumber);
  Templates::Register(HEALTH_BAR, BuildHealthBar);
  // Without a GameAssets instance the templates are still registered; only this link is skipped.
  if (GameAssets* assets = GameAssets::Instance.get())
    assets->damageNumbers = Templates::Find(DAMAGE_NUMBER);
}
