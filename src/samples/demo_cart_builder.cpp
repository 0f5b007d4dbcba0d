/*
 * Builds the cart's object tree and hands DemoCart references to the parts it drives. The wheels
 * are separate bodies beside the hull, tied to it only by joints, while the pictures, gun, exhaust
 * and track strip hang from the hull and tilt with it. Art measurements all go through one
 * pixel-to-world factor, so scale resizes pictures and colliders together; masses and particle
 * sizes stay fixed.
 */
#include "samples/demo_cart_builder.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/art_library.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "samples/demo_cart.h"

namespace {

// Draw order inside the "Tanks" layer, back to front.
enum Order { GUN = 0, TOWER = 1, BODY = 2, TRACK = 3, WHEEL = 4 };

SpriteRenderer* AddPicture(GameObject* go, const std::string& art, float unitsHigh, Vector2 pivot,
                           int order) {
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = ArtLibrary::GetSprite(art, unitsHigh, pivot);
  sr->sortingLayerName = "Tanks";
  sr->sortingOrder = order;
  return sr;
}

// Shared base for smoke, exhaust and dust. Puffs live in world space, so they stay behind when the
// cart moves on; they fade in over the first 15% of their life, then out, while growing from half
// to 1.8 times their size.
ParticleSystem* AddPuffs(GameObject* go, Color color, int maxParticles) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->sortingLayerName = "Effects";
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->maxParticles = maxParticles;
  ps->startColor = color;
  ps->colorOverLifetime.alphaKeys = {{0, 0}, {0.15f, 0.85f}, {1, 0}};
  ps->sizeOverLifetime.keys = {{0, 0.5f}, {1, 1.8f}};
  ps->sprite = ArtLibrary::GetSprite("fx/puff", 0.6f);
  return ps;
}

}  // namespace

DemoCart* BuildDemoCart(const DemoCartArt& art, Vector2 at, float scale) {
  const float u = scale / 100;  // world units per art pixel
  GameObject* root = GameObject::Create("Demo Cart");
  auto* cart = root->AddComponent<DemoCart>();

  // The hull carries the pictures of body, turret and gun.
  GameObject* hullGo = GameObject::Create("Hull", root->transform());
  hullGo->transform()->SetLocalPosition(at);
  auto* hull = hullGo->AddComponent<Rigidbody2D>();
  cart->hull = hull;
  hull->SetMass(40);
  hull->SetAngularDrag(2);
  // A low centre of mass keeps the cart on its wheels when the motors bite.
  hull->SetCenterOfMass({0, -art.bodySize.y * 0.8f * u});
  // An 84 pixel high body gets a collider 67.2 pixels high, reaching 33.6 below the hull's centre,
  // while the centre of mass lies 67.2 below it, down among the wheels.
  auto* box = hullGo->AddComponent<BoxCollider2D>();
  box->SetSize({art.bodySize.x * 0.92f * u, art.bodySize.y * 0.8f * u});
  box->friction = 0.3f;
  AddPicture(hullGo, art.folder + "/body", art.bodySize.y * u, {0.5f, 0.5f}, BODY);

  GameObject* tower = GameObject::Create("Tower", hullGo->transform());
  tower->transform()->SetLocalPosition(art.towerOffset * u);
  AddPicture(tower, art.folder + "/tower", art.towerSize.y * u, {0.5f, 0.5f}, TOWER);

  GameObject* gun = GameObject::Create("Gun", hullGo->transform());
  gun->transform()->SetLocalPosition(art.gunOffset * u);
  AddPicture(gun, art.folder + "/gun", art.gunSize.y * u, art.gunPivot, GUN);
  cart->gun = gun->transform();

  GameObject* muzzle = GameObject::Create("Muzzle", gun->transform());
  muzzle->transform()->SetLocalPosition(art.gunMuzzle * u);
  cart->muzzle = muzzle->transform();
  // The pivot on the left edge puts the root of the flash at the muzzle, so the picture extends
  // forward along the barrel.
  auto* flash = AddPicture(muzzle, "fx/flash", 0.8f * scale * 0.5f, {0, 0.5f}, WHEEL + 1);
  flash->sortingLayerName = "Effects";
  flash->blend = BlendMode::Additive;
  flash->SetEnabled(false);
  cart->muzzleFlash = flash;
  // Particles leave along their object's up axis: turn it to point down the barrel.
  GameObject* smokeGo = GameObject::Create("Muzzle Smoke", muzzle->transform());
  smokeGo->transform()->SetLocalRotationZ(-90);
  auto* smoke = AddPuffs(smokeGo, Color::FromBytes(235, 235, 230), 48);
  // No steady stream: the smoke comes from DemoCart::Fire, 16 puffs a shot, so a limit of 48
  // leaves room for three shots.
  smoke->rateOverTime = 0;
  smoke->startLifetime = {0.5f, 1.1f};
  smoke->startSpeed = {1.0f, 3.5f};
  smoke->startSize = {0.3f, 0.7f};
  smoke->angle = 18;
  smoke->radius = 0.05f;
  smoke->gravityModifier = -0.05f;
  cart->muzzleSmoke = smoke;

  GameObject* exhaustGo = GameObject::Create("Exhaust", hullGo->transform());
  exhaustGo->transform()->SetLocalPosition(
      {-art.bodySize.x * 0.46f * u, art.bodySize.y * 0.3f * u});
  // Tips the up axis 25 degrees towards the rear, as the cart faces +x. The emission rate is left
  // to DemoCart::Drive.
  exhaustGo->transform()->SetLocalRotationZ(25);
  auto* exhaust = AddPuffs(exhaustGo, Color::FromBytes(120, 120, 128), 60);
  exhaust->startLifetime = {0.8f, 1.4f};
  exhaust->startSpeed = {0.4f, 1.0f};
  exhaust->startSize = {0.2f, 0.4f};
  exhaust->angle = 15;
  exhaust->radius = 0.05f;
  exhaust->gravityModifier = -0.06f;
  cart->exhaust = exhaust;

  // Wheels: bodies of their own on sprung joints of the hull, front first. Each rolls on the
  // outside of its track, so the colliders of neighbours overlap: wheels never meet each other.
  const float r = art.wheelRadius * u;
  // A negative result is treated as no layer available; the wheels then keep the layer they were
  // created with.
  int wheelLayer = LayerMask::Register("Demo Wheels");
  if (wheelLayer >= 0) Physics2D::IgnoreLayerCollision(wheelLayer, wheelLayer);
  for (size_t i = 0; i < art.wheels.size(); ++i) {
    Vector2 local = art.wheels[i] * u;
    GameObject* w = GameObject::Create("Wheel " + std::to_string(i), root->transform());
    // The root is left at the origin, so this local position is also the world position stored in
    // wheelHomes.
    w->transform()->SetLocalPosition(at + local);
    if (wheelLayer >= 0) w->layer = wheelLayer;
    auto* rb = w->AddComponent<Rigidbody2D>();
    rb->SetMass(1.5f);
    rb->SetAngularDrag(0.5f);
    auto* col = w->AddComponent<CircleCollider2D>();
    // With the default art this is 24 * 1.375 + 20 / 2 = 43 pixels: the track's centre line plus
    // half its thickness, so the wheel meets the ground where the strip's outer edge is drawn.
    col->SetRadius((art.wheelRadius * art.tensRadius + art.trackWidth / 2) * u);
    col->friction = 1.2f;
    AddPicture(w, art.folder + "/wheel", 2 * r, {0.5f, 0.5f}, WHEEL);
    auto* joint = hullGo->AddComponent<WheelJoint2D>();
    joint->connectedBody = rb;
    joint->anchor = local;
    joint->suspension.frequency = 5;
    joint->suspension.dampingRatio = 0.7f;
    joint->useMotor = true;
    joint->motor.maxMotorTorque = 22 * scale;
    // The lists must stay in step and front first: ResetCart pairs wheels with wheelHomes by
    // index, and UpdateTrack starts its loop at the front wheel.
    cart->wheels.push_back(rb);
    cart->joints.push_back(joint);
    cart->wheelHomes.push_back(at + local);
  }

  GameObject* trackGo = GameObject::Create("Track", hullGo->transform());
  auto* track = trackGo->AddComponent<LineRenderer>();
  // UpdateTrack writes points in this object's space, so the strip must not read them as world
  // positions.
  track->useWorldSpace = false;
  track->loop = true;
  track->startWidth = track->endWidth = art.trackWidth * u;
  track->texture = ArtLibrary::GetSprite(art.folder + "/tread", art.trackWidth * u);
  track->textureMode = LineTextureMode::Tile;
  track->tileLength = art.treadTile * u;
  track->sortingLayerName = "Tanks";
  track->sortingOrder = TRACK;
  cart->track = track;
  cart->trackRadius = r * art.tensRadius;
  cart->treadTileLength = track->tileLength;

  // Hangs from the root, not the hull, so the hull's tilt does not turn the spray; Drive moves it
  // to the rear wheel.
  GameObject* dustGo = GameObject::Create("Dust", root->transform());
  auto* dust = AddPuffs(dustGo, Color::FromBytes(214, 190, 150), 90);
  dust->rateOverTime = 0;
  dust->startLifetime = {0.6f, 1.2f};
  dust->startSpeed = {0.5f, 2.0f};
  dust->startSize = {0.3f, 0.7f};
  dust->angle = 50;
  dust->radius = 0.3f;
  dust->gravityModifier = 0.05f;
  cart->dust = dust;

  auto* engine = hullGo->AddComponent<AudioSource>();
  // DemoCart::Start sets looping and starts the sound.
  engine->playOnAwake = false;
  engine->clip = SoundLibrary::Get("engineMove");
  engine->spatialBlend = 1;
  engine->minDistance = 8;
  engine->maxDistance = 60;
  engine->volume = 0.4f;
  cart->engineSound = engine;

  cart->homePosition = at;
  return cart;
}
