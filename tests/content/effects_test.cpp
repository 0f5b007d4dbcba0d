// The battle's effect templates: the asset holder points at them, each one-shot plays and
// removes itself, the ones made turned by the shells, guns and wrecks fly the right way, and
// none is cut short by the time its maker removes it after.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/effects.h"
#include "content/one_shot_effect.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/render/particle_system.h"
#include "sound/game_assets.h"
#include "support/test_game.h"

namespace {

// Longest a particle of this effect can live, from its authored fields.
float LongestLife(GameObject* go) {
  float longest = 0;
  for (auto* ps : go->GetComponentsInChildren<ParticleSystem>(true))
    longest = std::max(longest, ps->startLifetime.max);
  return longest;
}

float LongestCycle(GameObject* go) {
  float longest = 0;
  for (auto* ps : go->GetComponentsInChildren<ParticleSystem>(true))
    longest = std::max(longest, ps->duration);
  return longest;
}

// Unit directions of the live particles of one layer.
std::vector<Vector2> Directions(const ParticleSystem& ps) {
  std::vector<Vector2> out;
  for (const Particle& p : ps.particles())
    if (p.velocity.sqrMagnitude() > 1e-6f) out.push_back(p.velocity.normalized());
  return out;
}

ParticleSystem* Layer(GameObject* go, const std::string& path) {
  Transform* t = path.empty() ? go->transform() : go->transform()->Find(path);
  EXPECT_NE(t, nullptr) << path;
  return t ? t->gameObject()->GetComponent<ParticleSystem>() : nullptr;
}

class EffectsTest : public ::testing::Test {
 protected:
  TestGame game;
};

TEST_F(EffectsTest, AssetHolderPointsAtEveryBattleEffect) {
  GameObject* holder = GameObject::Create("Assets");
  auto* assets = holder->AddComponent<GameAssets>();
  Effects::FillGameAssetsEffects(assets);
  const struct {
    const Template* field;
    const char* name;
  } cases[] = {{assets->dustEffect, Effects::DUST},
               {assets->smokeEffect, Effects::SMOKE},
               {assets->muzzleFlashEffect, Effects::MUZZLE_FLASH},
               {assets->radialExplosionEffect, Effects::RADIAL_EXPLOSION},
               {assets->groundHitEffect, Effects::GROUND_HIT},
               {assets->shieldHitExplosion, Effects::SHIELD_HIT},
               {assets->tankExplosion, Effects::TANK_EXPLOSION}};
  for (const auto& c : cases) {
    ASSERT_NE(c.field, nullptr) << c.name;
    EXPECT_EQ(c.field->name, c.name);
  }
  Effects::FillGameAssetsEffects(nullptr);  // nothing to fill: no harm done
}

TEST_F(EffectsTest, EachOneShotPlaysThenRemovesItself) {
  for (const char* name : Effects::ALL) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Templates::Exists(name));
    Ref<GameObject> fx = Instantiate(name, Vector3{0, 5, 0}, 0);
    ASSERT_TRUE(fx);
    const float gone = LongestCycle(fx.get()) + LongestLife(fx.get());
    game.RunFrames(2);
    ASSERT_TRUE(fx);
    int live = 0;
    for (auto* ps : fx->GetComponentsInChildren<ParticleSystem>(true)) live += ps->particleCount();
    EXPECT_GT(live, 0);
    // Everything emitted in the first cycle is dead one longest life after it.
    game.RunSeconds(gone + 0.1);
    EXPECT_FALSE(fx);
  }
}

// A storm of hits keeps only the newest few of each kind playing; other kinds are left alone.
TEST_F(EffectsTest, EachKindKeepsToItsBudgetAndTheOldestGoFirst) {
  constexpr int MAX = OneShotEffect::MAX_LIVE_PER_KIND;
  std::vector<Ref<GameObject>> hits;
  Ref<GameObject> blast = Instantiate(Effects::RADIAL_EXPLOSION, Vector3{0, 5, 0}, 0);
  for (int i = 0; i < MAX + 3; ++i) {
    hits.push_back(Instantiate(Effects::GROUND_HIT, Vector3{static_cast<float>(i), 5, 0}, 0));
    game.RunFrames(1);
  }
  game.RunFrames(1);  // removals happen at the end of a frame
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(hits[static_cast<size_t>(i)]) << i;
  for (int i = 3; i < MAX + 3; ++i) EXPECT_TRUE(hits[static_cast<size_t>(i)]) << i;
  ASSERT_TRUE(hits.back());
  EXPECT_EQ(OneShotEffect::LiveCount(hits.back()->name), MAX);
  EXPECT_TRUE(blast);
}

TEST_F(EffectsTest, NoEffectIsCutShortByItsMaker) {
  // The gun removes the muzzle flash after its root's duration; a shell removes its hit
  // effects after their root's longest life; a wreck removes its explosion after the duration
  // of the first emitter found below it.
  const auto longest = [](const char* name) {
    GameObject* go = Instantiate(name, Vector3{}, 0);
    float life = LongestLife(go);
    float first = go->GetComponentInChildren<ParticleSystem>(true)->duration;
    float root =
        go->GetComponent<ParticleSystem>() ? go->GetComponent<ParticleSystem>()->duration : 0;
    float rootLife = go->GetComponent<ParticleSystem>()
                         ? go->GetComponent<ParticleSystem>()->startLifetime.max
                         : 0;
    Destroy(go);
    return std::array<float, 4>{life, first, root, rootLife};
  };
  auto flash = longest(Effects::MUZZLE_FLASH);
  EXPECT_GE(flash[2], flash[0]);
  for (const char* hit : {Effects::GROUND_HIT, Effects::RADIAL_EXPLOSION, Effects::SHIELD_HIT}) {
    auto v = longest(hit);
    EXPECT_GE(v[3], v[0]) << hit;
  }
  auto boom = longest(Effects::TANK_EXPLOSION);
  EXPECT_GE(boom[1], boom[0]);
}

TEST_F(EffectsTest, TurnedEffectsFlyTheWayTheirMakersMeanThem) {
  // The wreck turns its explosion 270 about x: the fire goes up.
  GameObject* boom = Instantiate(Effects::TANK_EXPLOSION, Vector3{0, 0, 0}, 0);
  boom->transform()->SetLocalEulerAngles(
      {270, boom->transform()->localEulerAngles().y, boom->transform()->localRotationZ()});
  // A shell turns its ground hit by 90: the dirt goes up.
  GameObject* hit = Instantiate(Effects::GROUND_HIT, Vector3{10, 0, 0}, 90);
  // The gun makes its flash turned with the barrel: the blast goes down the barrel.
  const float gunAngles[] = {0, 35, 160};
  std::vector<GameObject*> flashes;
  for (float a : gunAngles)
    flashes.push_back(Instantiate(Effects::MUZZLE_FLASH, Vector3{-10, 0, 0}, a));
  game.RunFrames(1);

  const float cos40 = std::cos(40.5f * 3.14159265f / 180);
  auto up = Directions(*Layer(boom, "Blast"));
  ASSERT_FALSE(up.empty());
  for (Vector2 d : up) EXPECT_GE(d.y, cos40 - 0.05f);

  auto dirt = Directions(*Layer(hit, "Fountain"));
  ASSERT_FALSE(dirt.empty());
  for (Vector2 d : dirt) EXPECT_GT(d.y, std::cos(31 * 3.14159265f / 180) - 0.05f);

  for (size_t i = 0; i < flashes.size(); ++i) {
    const float a = gunAngles[i] * 3.14159265f / 180;
    const Vector2 barrel{std::cos(a), std::sin(a)};
    auto blast = Directions(*Layer(flashes[i], "Forward"));
    ASSERT_FALSE(blast.empty()) << gunAngles[i];
    for (Vector2 d : blast)
      EXPECT_GT(Vector2::Dot(d, barrel), std::cos(15 * 3.14159265f / 180) - 0.03f);
  }
}

TEST_F(EffectsTest, TankEmittersWaitForTheDrivingToSetTheirRates) {
  GameObject* go = GameObject::Create("Emitters");
  auto* dust = go->AddComponent<ParticleSystem>();
  Effects::ConfigureDust(*dust);
  GameObject* other = GameObject::Create("Exhaust");
  auto* smoke = other->AddComponent<ParticleSystem>();
  Effects::ConfigureSmoke(*smoke);
  EXPECT_TRUE(dust->looping);
  EXPECT_TRUE(smoke->looping);
  game.RunSeconds(2);
  // Dust starts still; the exhaust idles at three puffs a second.
  EXPECT_EQ(dust->particleCount(), 0);
  EXPECT_GE(smoke->particleCount(), 3);
  dust->rateOverTime = 20;
  game.RunSeconds(0.5);
  EXPECT_NEAR(dust->particleCount(), 10, 2);
}

}  // namespace
