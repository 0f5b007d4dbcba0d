#include "content/effects.h"

#include "content/one_shot_effect.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/render/art_library.h"
#include "platform/render/particle_system.h"
#include "sound/game_assets.h"

namespace {

constexpr const char* EFFECTS_LAYER = "Effects";

// The common look of a particle layer: world space, drawn over the tanks, one picture.
ParticleSystem* Layer(GameObject* go, const char* art, float artUnits, int maxParticles) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->sortingLayerName = EFFECTS_LAYER;
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->maxParticles = maxParticles;
  ps->sprite = ArtLibrary::GetSprite(art, artUnits);
  return ps;
}

// One go of bursts at the start, no steady rate: the effect plays once and is done.
void OneShot(ParticleSystem& ps, int count, float duration = 0.1f) {
  ps.looping = false;
  ps.duration = duration;
  ps.rateOverTime = 0;
  ps.bursts = {{0, count}};
}

GameObject* Root(const char* name) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<OneShotEffect>();
  return go;
}

GameObject* Sub(const char* name, GameObject* parent, float rotationZ = 0) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->transform()->SetLocalRotationZ(rotationZ);
  return go;
}

// Fades in quickly, out slowly.
ParticleGradient PuffFade(float peak = 0.9f) {
  ParticleGradient g;
  g.alphaKeys = {{0, 0}, {0.12f, peak}, {1, 0}};
  return g;
}

ParticleGradient FireToSmoke() {
  ParticleGradient g;
  g.colorKeys = {{0, Color::FromBytes(255, 214, 90)},
                 {0.2f, Color::FromBytes(255, 120, 30)},
                 {0.5f, Color::FromBytes(130, 108, 96)},
                 {1, Color::FromBytes(96, 92, 90)}};
  g.alphaKeys = {{0, 1}, {0.6f, 0.8f}, {1, 0}};
  return g;
}

ParticleCurve Shrink() {
  ParticleCurve c;
  c.keys = {{0, 1}, {1, 0.2f}};
  return c;
}

ParticleCurve Grow(float from, float to) {
  ParticleCurve c;
  c.keys = {{0, from}, {1, to}};
  return c;
}

ParticleSystem* Sparks(GameObject* go, Color color, int count, MinMaxFloat speed,
                       MinMaxFloat life) {
  auto* ps = Layer(go, "fx/spark", 0.3f, count);
  OneShot(*ps, count);
  ps->shape = ParticleEmitterShape::Circle;
  ps->radius = 0.1f;
  ps->startSpeed = speed;
  ps->startLifetime = life;
  ps->startSize = {0.12f, 0.26f};
  ps->startRotation = {0, 360};
  ps->startColor = color;
  ps->gravityModifier = 0.6f;
  // Drawn over, not added: added light vanishes against a bright sky.
  ps->sizeOverLifetime = Shrink();
  return ps;
}

ParticleSystem* Flash(GameObject* go, const char* art, Color color, float size, float life) {
  auto* ps = Layer(go, art, size, 2);
  OneShot(*ps, 1);
  ps->shape = ParticleEmitterShape::Circle;
  ps->radius = 0;
  ps->startSpeed = 0;
  ps->startLifetime = life;
  ps->startSize = {size * 0.85f, size};
  // Upright: the burst reads the same at any angle, and an upright picture is copied where a
  // turned one would be filtered pixel by pixel (a big flash covers a fifth of the view).
  ps->startColor = color;
  ps->sizeOverLifetime = Grow(0.6f, 1.2f);
  ParticleGradient g;
  g.alphaKeys = {{0, 1}, {1, 0}};
  ps->colorOverLifetime = g;
  return ps;
}

GameObject* BuildDust() {
  GameObject* root = Root("Dust");
  auto* ps = root->AddComponent<ParticleSystem>();
  Effects::ConfigureDust(*ps);
  OneShot(*ps, 14);
  return root;
}

GameObject* BuildSmoke() {
  GameObject* root = Root("Smoke");
  auto* ps = root->AddComponent<ParticleSystem>();
  Effects::ConfigureSmoke(*ps);
  OneShot(*ps, 10);
  return root;
}

// Made at the muzzle turned with the gun: its x axis runs down the barrel.
GameObject* BuildMuzzleFlash() {
  GameObject* root = Root("Muzzle Flash");
  // The root's own particles are the longest lived, so the whole flash is gone when they are.
  auto* smoke = Layer(root, "fx/puff", 0.6f, 12);
  // The gun removes the flash after the root's duration: it spans the longest life.
  OneShot(*smoke, 8, 0.9f);
  smoke->shape = ParticleEmitterShape::Circle;
  smoke->radius = 0.08f;
  smoke->startSpeed = {0.3f, 1.0f};
  smoke->startLifetime = {0.5f, 0.9f};
  smoke->startSize = {0.25f, 0.5f};
  smoke->startColor = Color::FromBytes(225, 222, 215);
  smoke->gravityModifier = -0.04f;
  smoke->colorOverLifetime = PuffFade(0.7f);
  smoke->sizeOverLifetime = Grow(0.6f, 1.8f);
  // Cone layers leave along their up axis: turned -90 they shoot down the barrel.
  GameObject* forward = Sub("Forward", root, -90);
  auto* blast = Layer(forward, "fx/puff", 0.6f, 12);
  OneShot(*blast, 7);
  blast->angle = 14;
  blast->radius = 0.05f;
  blast->startSpeed = {2.0f, 5.0f};
  blast->startLifetime = {0.25f, 0.5f};
  blast->startSize = {0.25f, 0.45f};
  blast->startColor = Color::FromBytes(240, 235, 225);
  blast->colorOverLifetime = PuffFade(0.8f);
  blast->sizeOverLifetime = Grow(0.5f, 1.6f);
  // Particles are drawn square: the round burst picture keeps its shape at any gun angle.
  Flash(Sub("Flash", forward), "fx/explosion", Color::FromBytes(255, 230, 160), 0.75f, 0.12f);
  auto* sparks =
      Sparks(Sub("Sparks", forward), Color::FromBytes(255, 200, 90), 8, {3, 7}, {0.1f, 0.3f});
  sparks->shape = ParticleEmitterShape::Cone;
  sparks->angle = 20;
  return root;
}

// A ball of fire turning to smoke, sparks and a flash: shells meeting a tank, bombs.
GameObject* BuildRadialExplosion() {
  GameObject* root = Root("Radial Explosion");
  auto* fire = Layer(root, "fx/puff", 0.8f, 24);
  OneShot(*fire, 18);
  fire->shape = ParticleEmitterShape::Circle;
  fire->radius = 0.3f;
  fire->startSpeed = {1.0f, 3.2f};
  fire->startLifetime = {0.5f, 1.0f};
  fire->startSize = {0.7f, 1.3f};
  fire->gravityModifier = -0.08f;
  fire->colorOverLifetime = FireToSmoke();
  fire->sizeOverLifetime = Grow(0.7f, 1.9f);
  Flash(Sub("Flash", root), "fx/explosion", Color::white(), 2.2f, 0.25f);
  Sparks(Sub("Sparks", root), Color::FromBytes(255, 170, 40), 18, {3, 8}, {0.2f, 0.55f});
  auto* debris = Layer(Sub("Debris", root), "fx/debris", 0.3f, 8);
  OneShot(*debris, 6);
  debris->shape = ParticleEmitterShape::Circle;
  debris->radius = 0.1f;
  debris->startSpeed = {2.5f, 5.5f};
  debris->startLifetime = {0.5f, 0.9f};
  debris->startSize = {0.1f, 0.22f};
  debris->startRotation = {0, 360};
  debris->startColor = Color::FromBytes(205, 200, 195);
  debris->gravityModifier = 1.2f;
  return root;
}

// Made turned by 90 (its up axis pointing back along the ground): the fountain layer turns
// back so that the dirt flies up.
GameObject* BuildGroundHit() {
  GameObject* root = Root("Ground Hit");
  auto* clods = Layer(root, "fx/debris", 0.3f, 12);
  OneShot(*clods, 10);
  clods->shape = ParticleEmitterShape::Circle;
  clods->radius = 0.1f;
  clods->startSpeed = {2, 5};
  clods->startLifetime = {0.6f, 1.0f};
  clods->startSize = {0.1f, 0.24f};
  clods->startRotation = {0, 360};
  clods->startColor = Color::FromBytes(190, 150, 105);
  clods->gravityModifier = 1.3f;
  GameObject* up = Sub("Fountain", root, -90);
  auto* dirt = Layer(up, "fx/puff", 0.7f, 16);
  OneShot(*dirt, 12);
  dirt->angle = 30;
  dirt->radius = 0.15f;
  dirt->startSpeed = {1.0f, 3.5f};
  dirt->startLifetime = {0.5f, 0.95f};
  dirt->startSize = {0.35f, 0.75f};
  dirt->startColor = Color::FromBytes(190, 158, 112);
  dirt->gravityModifier = 0.35f;
  dirt->colorOverLifetime = PuffFade(0.9f);
  dirt->sizeOverLifetime = Grow(0.6f, 1.7f);
  Flash(Sub("Flash", up), "fx/explosion", Color::FromBytes(255, 215, 150), 0.8f, 0.12f);
  return root;
}

// Cold blue sparks and a ripple where a shell meets the shield.
GameObject* BuildShieldHit() {
  GameObject* root = Root("Shield Hit");
  auto* glow = Layer(root, "fx/puff", 0.7f, 10);
  OneShot(*glow, 6);
  glow->shape = ParticleEmitterShape::Circle;
  glow->radius = 0.15f;
  glow->startSpeed = {0.3f, 1.2f};
  glow->startLifetime = {0.4f, 0.7f};
  glow->startSize = {0.4f, 0.8f};
  glow->startColor = Color::FromBytes(120, 210, 255);
  glow->blend = BlendMode::Additive;
  glow->colorOverLifetime = PuffFade(0.8f);
  glow->sizeOverLifetime = Grow(0.6f, 1.6f);
  Flash(Sub("Flash", root), "fx/explosion", Color::FromBytes(150, 225, 255), 1.2f, 0.18f);
  Sparks(Sub("Sparks", root), Color::FromBytes(170, 235, 255), 16, {3, 7}, {0.2f, 0.5f});
  return root;
}

// Authored firing along its z axis, as a tank's wreck makes it (turned 270 about x): the
// layers sit on a child turned back by 90, so that up is up once it is made.
GameObject* BuildTankExplosion() {
  GameObject* root = Root("Tank Explosion");
  GameObject* blast = GameObject::Create("Blast", root->transform());
  blast->transform()->SetLocalEulerAngles(
      {90, blast->transform()->localEulerAngles().y, blast->transform()->localRotationZ()});
  auto* fire = Layer(blast, "fx/puff", 1.0f, 40);
  // The wreck removes the explosion after this layer's duration: it spans every life.
  OneShot(*fire, 26, 1.6f);
  fire->angle = 40;
  fire->radius = 0.6f;
  fire->startSpeed = {1.5f, 5.0f};
  fire->startLifetime = {0.8f, 1.6f};
  fire->startSize = {0.7f, 1.4f};
  fire->gravityModifier = -0.1f;
  fire->colorOverLifetime = FireToSmoke();
  fire->sizeOverLifetime = Grow(0.6f, 2.2f);
  Flash(Sub("Flash", blast), "fx/explosion", Color::white(), 3.0f, 0.3f);
  Sparks(Sub("Sparks", blast), Color::FromBytes(255, 190, 70), 30, {4, 11}, {0.3f, 0.8f});
  auto* debris = Layer(Sub("Debris", blast), "fx/debris", 0.4f, 16);
  OneShot(*debris, 12);
  debris->angle = 55;
  debris->radius = 0.5f;
  debris->startSpeed = {4, 9};
  debris->startLifetime = {0.8f, 1.5f};
  debris->startSize = {0.15f, 0.35f};
  debris->startRotation = {0, 360};
  debris->startColor = Color::FromBytes(190, 185, 180);
  debris->gravityModifier = 1.2f;
  return root;
}

GameObject* BuildCoinSparkle() {
  GameObject* root = Root("Coin Sparkle");
  auto* ps = Sparks(root, Color::FromBytes(255, 224, 90), 12, {0.6f, 1.8f}, {0.35f, 0.75f});
  ps->radius = 0.3f;
  ps->gravityModifier = -0.1f;
  Flash(Sub("Glint", root), "fx/spark", Color::FromBytes(255, 240, 170), 0.7f, 0.15f);
  return root;
}

// Four colours of paper shot up and fluttering down.
GameObject* BuildConfetti() {
  GameObject* root = Root("Confetti");
  const Color colours[] = {Color::FromBytes(240, 70, 80), Color::FromBytes(250, 200, 50),
                           Color::FromBytes(70, 160, 240), Color::FromBytes(90, 200, 110)};
  for (size_t i = 0; i < 4; ++i) {
    GameObject* go = i == 0 ? root : Sub("Colour", root);
    auto* ps = Layer(go, "fx/confetti_piece", 0.2f, 30);
    OneShot(*ps, 26);
    ps->angle = 35;
    ps->radius = 1.0f;
    ps->startSpeed = {5, 10};
    ps->startLifetime = {2.2f, 3.2f};
    ps->startSize = {0.16f, 0.3f};
    ps->startRotation = {0, 360};
    ps->startColor = colours[i];
    ps->gravityModifier = 0.45f;
    ParticleGradient g;
    g.alphaKeys = {{0, 1}, {0.8f, 1}, {1, 0}};
    ps->colorOverLifetime = g;
  }
  return root;
}

}  // namespace

namespace Effects {

void ConfigureDust(ParticleSystem& ps) {
  ps.sortingLayerName = EFFECTS_LAYER;
  ps.simulationSpace = ParticleSimulationSpace::World;
  ps.maxParticles = 90;
  ps.sprite = ArtLibrary::GetSprite("fx/puff", 0.6f);
  ps.startColor = Color::FromBytes(206, 180, 136);
  ps.rateOverTime = 0;
  ps.startLifetime = {0.6f, 1.2f};
  ps.startSpeed = {0.6f, 2.2f};
  ps.startSize = {0.3f, 0.7f};
  ps.angle = 35;
  ps.radius = 0.25f;
  ps.gravityModifier = 0.05f;
  ps.colorOverLifetime = PuffFade(0.85f);
  ps.sizeOverLifetime = Grow(0.5f, 1.8f);
}

void ConfigureSmoke(ParticleSystem& ps) {
  ps.sortingLayerName = EFFECTS_LAYER;
  ps.simulationSpace = ParticleSimulationSpace::World;
  ps.maxParticles = 80;
  ps.sprite = ArtLibrary::GetSprite("fx/puff", 0.6f);
  ps.startColor = Color::FromBytes(128, 128, 136);
  ps.rateOverTime = 3;
  ps.startLifetime = {0.8f, 1.5f};
  ps.startSpeed = {0.4f, 1.1f};
  ps.startSize = {0.18f, 0.36f};
  ps.angle = 15;
  ps.radius = 0.05f;
  ps.gravityModifier = -0.06f;
  ps.colorOverLifetime = PuffFade(0.7f);
  ps.sizeOverLifetime = Grow(0.5f, 2.0f);
}

void RegisterEffectTemplates() {
  Templates::Register(DUST, BuildDust);
  Templates::Register(SMOKE, BuildSmoke);
  Templates::Register(MUZZLE_FLASH, BuildMuzzleFlash);
  Templates::Register(RADIAL_EXPLOSION, BuildRadialExplosion);
  Templates::Register(GROUND_HIT, BuildGroundHit);
  Templates::Register(SHIELD_HIT, BuildShieldHit);
  Templates::Register(TANK_EXPLOSION, BuildTankExplosion);
  Templates::Register(COIN_SPARKLE, BuildCoinSparkle);
  Templates::Register(CONFETTI, BuildConfetti);
}

void FillGameAssetsEffects(GameAssets* assets) {
  if (!assets) return;
  if (!Templates::Exists(TANK_EXPLOSION)) RegisterEffectTemplates();
  assets->dustEffect = Templates::Find(DUST);
  assets->smokeEffect = Templates::Find(SMOKE);
  assets->muzzleFlashEffect = Templates::Find(MUZZLE_FLASH);
  assets->radialExplosionEffect = Templates::Find(RADIAL_EXPLOSION);
  assets->groundHitEffect = Templates::Find(GROUND_HIT);
  assets->shieldHitExplosion = Templates::Find(SHIELD_HIT);
  assets->tankExplosion = Templates::Find(TANK_EXPLOSION);
}

}  // namespace Effects
