/*
 * Builds the templates behind the battle's boosters and enemy spawn points, and hands the ones
 * that are started from outside to GameAssets. Each builder assembles one object from pictures,
 * colliders and a behaviour component, then gives that component direct references to the parts it
 * works with. The airplane carries the bomb and repair kit templates itself, so registration order
 * matters: layers first, then bomb and kit, then the airplane.
 */
#include "content/booster_objects.h"

#include "battle/enemy_spawner.h"
#include "battle/hud/air_strike.h"
#include "battle/hud/airplane.h"
#include "battle/hud/repair_kit.h"
#include "battle/hud/shield.h"
#include "battle/world/battle_layers.h"
#include "battle/world/tags.h"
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
#include "sound/game_assets.h"

namespace {

using namespace BoosterObjects;

constexpr float SPAWN_POINT_SIZE = 1;
constexpr float BOMB_MASS = 1;
// Gravity only helps the bomb's own fall a little, so its bend stays visible.
constexpr float BOMB_GRAVITY_SCALE = 0.3f;
constexpr float CRATE_MASS = 1;
// The parachute keeps the crate's fall gentle.
constexpr float CRATE_DRAG = 1;
constexpr float PARACHUTE_HEIGHT = 1.1f;

// Draws art at unitsHigh world units in the "Effects" sorting layer; a higher order is drawn in
// front of a lower one.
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
  picture->size = {SPAWN_POINT_SIZE, SPAWN_POINT_SIZE};
  picture->sortingLayerName = "Effects";
  go->AddComponent<EnemySpawner>();
  return go;
}

GameObject* BuildShield() {
  GameObject* go = GameObject::Create("Shield");
  go->SetTag(Tags::SHIELD);
  auto* area = go->AddComponent<CircleCollider2D>();
  // Shells find the shield by their hit test; it must not push the tank or the ground.
  area->isTrigger = true;
  // The same radius sizes the first bubble picture, whose height is twice this value, so the hit
  // area matches what the player sees.
  area->SetRadius(SHIELD_RADIUS);
  GameObject* first = GameObject::Create("First Image", go->transform());
  AddPicture(first, "fx/shield_bubble", SHIELD_RADIUS * 2, 20);
  GameObject* second = GameObject::Create("Second Image", go->transform());
  // Nine tenths of the first bubble's size (1.8 against 2 radii) and one order lower, so it shows
  // through from behind, tinted and half transparent.
  SpriteRenderer* back = AddPicture(second, "fx/shield_bubble", SHIELD_RADIUS * 1.8f, 19);
  back->color = Color{0.75f, 0.9f, 1, 0.55f};
  auto* shield = go->AddComponent<Shield>();
  shield->firstImage = first->transform();
  shield->secondImage = second->transform();
  return go;
}

GameObject* BuildAirplane() {
  // The airplane is a HUD element, sized in interface units through its rectangle, while the bomb
  // and kit it refers to are world objects with bodies.
  RectTransform* rt = CreateUIObject("Airplane");
  rt->sizeDelta = {AIRPLANE_WIDTH, AIRPLANE_HEIGHT};
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->sprite = ArtLibrary::GetSprite("fx/airplane", 1);
  image->preserveAspect = true;
  // Keeps the plane from catching presses meant for the buttons it flies over.
  image->raycastTarget = false;
  auto* plane = rt->gameObject()->AddComponent<Airplane>();
  plane->repairKitTemplate = Templates::Find(REPAIR_KIT);
  plane->bombTemplate = Templates::Find(BOMB);
  return rt->gameObject();
}

GameObject* BuildBomb() {
  GameObject* go = GameObject::Create("Bomb");
  go->layer = LayerMask::NameToLayer(BattleLayers::BULLET);
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetMass(BOMB_MASS);
  rb->SetGravityScale(BOMB_GRAVITY_SCALE);
  // The bomb's own turn decides its heading; contacts must not spin it.
  rb->SetFreezeRotation(true);
  // Sweeps the body between physics steps, so a fast bomb does not pass through a thin collider
  // such as the ground's edge.
  rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  SpriteRenderer* picture = AddPicture(go, "fx/bomb", BOMB_HEIGHT, 5);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize({BOMB_HEIGHT * 0.5f, BOMB_HEIGHT});
  auto* blast = go->AddComponent<CircleCollider2D>();
  blast->isTrigger = true;
  // The blast circle starts switched off, so during flight only the box takes part in contacts.
  blast->SetEnabled(false);
  auto* strike = go->AddComponent<AirStrike>();
  strike->rb = rb;
  strike->picture = picture;
  strike->flightCollider = box;
  strike->blastArea = blast;
  // The starting radius is read from the AirStrike component, so this line has to follow its
  // creation.
  blast->SetRadius(strike->minColliderRadius);
  return go;
}

GameObject* BuildRepairKit() {
  GameObject* go = GameObject::Create("Repair Kit");
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetMass(CRATE_MASS);
  rb->SetDrag(CRATE_DRAG);
  SpriteRenderer* picture = AddPicture(go, "fx/crate", CRATE_SIZE, 6);
  GameObject* chute = GameObject::Create("Parachute", go->transform());
  // Half the crate plus half the parachute puts the parachute's lower edge exactly on the crate's
  // top: its centre sits 0.55 above that edge. At order 5 it is drawn behind the crate, which has
  // 6.
  chute->transform()->SetLocalPosition({0, CRATE_SIZE / 2 + PARACHUTE_HEIGHT / 2, 0});
  AddPicture(chute, "fx/parachute", PARACHUTE_HEIGHT, 5);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize({CRATE_SIZE, CRATE_SIZE});
  auto* sound = go->AddComponent<AudioSource>();
  sound->clip = SoundLibrary::Get("boosterSet");
  // Otherwise the pick-up sound would play as soon as the crate appears.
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
  // BuildBomb looks its layer up by name, so the layers must be registered before it can run.
  RegisterBattleLayers();
  // The airplane looks its bomb and kit up when built, so those come first.
  if (!Templates::Exists(BOMB)) Templates::Register(BOMB, BuildBomb);
  if (!Templates::Exists(REPAIR_KIT)) Templates::Register(REPAIR_KIT, BuildRepairKit);
  if (!Templates::Exists(SPAWN_POINT)) Templates::Register(SPAWN_POINT, BuildSpawnPoint);
  if (!Templates::Exists(SHIELD)) Templates::Register(SHIELD, BuildShield);
  if (!Templates::Exists(AIRPLANE)) Templates::Register(AIRPLANE, BuildAirplane);
  // Not guarded like the registrations: a GameAssets that came alive after an earlier call is
  // still filled by the next one.
  FillBoosterAssets();
}

void FillBoosterAssets(GameAssets* assets) {
  // Without an argument the living GameAssets is used; when there is none, nothing is filled and a
  // later call has to do it.
  if (!assets) assets = GameAssets::Instance.get();
  if (!assets) return;
  assets->enemySpawnPoint = Templates::Find(SPAWN_POINT);
  assets->shield = Templates::Find(SHIELD);
  assets->airplane = Templates::Find(AIRPLANE);
}
