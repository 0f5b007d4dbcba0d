#include "content/booster_objects.h"

#include "battle/enemy_spawner.h"
#include "battle_support/air_strike.h"
#include "battle_support/airplane.h"
#include "battle_support/battle_layers.h"
#include "battle_support/repair_kit.h"
#include "battle_support/shield.h"
#include "menus/game_assets.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/art_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

using namespace BoosterObjects;

constexpr float kSpawnPointSize = 1;
constexpr float kBombMass = 1;
// Gravity only helps the bomb's own fall a little, so its bend stays visible.
constexpr float kBombGravityScale = 0.3f;
constexpr float kCrateMass = 1;
// The parachute keeps the crate's fall gentle.
constexpr float kCrateDrag = 1;
constexpr float kParachuteHeight = 1.1f;

SpriteRenderer* AddPicture(GameObject* go, const char* art, float unitsHigh, int order) {
  auto* picture = go->AddComponent<SpriteRenderer>();
  picture->sprite = ArtLibrary::GetSprite(art, unitsHigh);
  picture->sortingLayerName = "Effects";
  picture->sortingOrder = order;
  return picture;
}

GameObject* BuildSpawnPoint() {
  GameObject* go = GameObject::Create("Spawn Point");
  auto* picture = go->AddComponent<SpriteRenderer>();
  // A plain square: never seen, but it gives the point a size for the visibility check.
  ArtShape square;
  square.kind = ArtShape::Kind::RoundedRect;
  square.rect = Rect{0, 0, 8, 8};
  picture->sprite = ArtLibrary::GetShapeSprite("battle/spawn_point", {square}, 8, 8, 8);
  picture->size = {kSpawnPointSize, kSpawnPointSize};
  picture->sortingLayerName = "Effects";
  go->AddComponent<EnemySpawner>();
  return go;
}

GameObject* BuildShield() {
  GameObject* go = GameObject::Create("Shield");
  go->tag = "Shield";
  auto* area = go->AddComponent<CircleCollider2D>();
  // Shells find the shield by their hit test; it must not push the tank or the ground.
  area->isTrigger = true;
  area->radius = kShieldRadius;
  GameObject* first = GameObject::Create("First Image", go->transform());
  AddPicture(first, "fx/shield_bubble", kShieldRadius * 2, 20);
  GameObject* second = GameObject::Create("Second Image", go->transform());
  SpriteRenderer* back = AddPicture(second, "fx/shield_bubble", kShieldRadius * 1.8f, 19);
  back->color = Color{0.75f, 0.9f, 1, 0.55f};
  auto* shield = go->AddComponent<Shield>();
  shield->firstImage = first->transform();
  shield->secondImage = second->transform();
  return go;
}

GameObject* BuildAirplane() {
  RectTransform* rt = CreateUIObject("Airplane");
  rt->sizeDelta = {kAirplaneWidth, kAirplaneHeight};
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->sprite = ArtLibrary::GetSprite("fx/airplane", 1);
  image->preserveAspect = true;
  image->raycastTarget = false;
  auto* plane = rt->gameObject()->AddComponent<Airplane>();
  plane->repairKitTemplate = Templates::Find(kRepairKit);
  plane->bombTemplate = Templates::Find(kBomb);
  return rt->gameObject();
}

GameObject* BuildBomb() {
  GameObject* go = GameObject::Create("Bomb");
  go->layer = LayerMask::NameToLayer(BattleLayers::kBullet);
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetMass(kBombMass);
  rb->SetGravityScale(kBombGravityScale);
  // The bomb's own turn decides its heading; contacts must not spin it.
  rb->SetFreezeRotation(true);
  rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  SpriteRenderer* picture = AddPicture(go, "fx/bomb", kBombHeight, 5);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->size = {kBombHeight * 0.5f, kBombHeight};
  auto* blast = go->AddComponent<CircleCollider2D>();
  blast->isTrigger = true;
  blast->SetEnabled(false);
  auto* strike = go->AddComponent<AirStrike>();
  strike->rb = rb;
  strike->picture = picture;
  strike->flightCollider = box;
  strike->blastArea = blast;
  blast->radius = strike->minColliderRadius;
  return go;
}

GameObject* BuildRepairKit() {
  GameObject* go = GameObject::Create("Repair Kit");
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetMass(kCrateMass);
  rb->SetDrag(kCrateDrag);
  SpriteRenderer* picture = AddPicture(go, "fx/crate", kCrateSize, 6);
  GameObject* chute = GameObject::Create("Parachute", go->transform());
  chute->transform()->localPosition = {0, kCrateSize / 2 + kParachuteHeight / 2, 0};
  AddPicture(chute, "fx/parachute", kParachuteHeight, 5);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->size = {kCrateSize, kCrateSize};
  auto* sound = go->AddComponent<AudioSource>();
  sound->clip = SoundLibrary::Get("boosterSet");
  sound->playOnAwake = false;
  auto* kit = go->AddComponent<RepairKit>();
  kit->rb = rb;
  kit->picture = picture;
  kit->box = box;
  kit->pickUpSound = sound;
  kit->parachute = chute;
  return go;
}

}  // namespace

void RegisterBoosterObjects() {
  RegisterBattleLayers();
  // The airplane looks its bomb and kit up when built, so those come first.
  if (!Templates::Exists(kBomb)) Templates::Register(kBomb, BuildBomb);
  if (!Templates::Exists(kRepairKit)) Templates::Register(kRepairKit, BuildRepairKit);
  if (!Templates::Exists(kSpawnPoint)) Templates::Register(kSpawnPoint, BuildSpawnPoint);
  if (!Templates::Exists(kShield)) Templates::Register(kShield, BuildShield);
  if (!Templates::Exists(kAirplane)) Templates::Register(kAirplane, BuildAirplane);
  FillBoosterAssets();
}

void FillBoosterAssets(GameAssets* assets) {
  if (!assets) assets = GameAssets::Instance.get();
  if (!assets) return;
  assets->enemySpawnPoint = Templates::Find(kSpawnPoint);
  assets->shield = Templates::Find(kShield);
  assets->airplane = Templates::Find(kAirplane);
}
