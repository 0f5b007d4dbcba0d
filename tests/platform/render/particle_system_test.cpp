/*
 * Steps particle systems by hand and checks how many particles they emit, how these move and when
 * they die. Emitter makes a system that emits nothing by itself, each test switches on just what
 * it measures, and RunFor or Simulate advances the time. Randomness comes from the shared Random
 * source, which one test seeds to compare whole sets of particles.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "support/test_game.h"

namespace {

constexpr float STEP = 1.0f / 60.0f;

// Rate 0 and a lifetime of 100 s, longer than the runs here, so a particle count equals the number
// emitted until a test changes one of them.
ParticleSystem* Emitter() {
  auto* go = GameObject::Create("Dust");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->startLifetime = 100;
  ps->rateOverTime = 0;
  return ps;
}

void RunFor(ParticleSystem* ps, float seconds) {
  // Rounded, not cut off: the quotient may land just below a whole number, and a plain cast would
  // then lose a step. 0.25 s gives 15 steps.
  int steps = static_cast<int>(std::lround(seconds / STEP));
  for (int i = 0; i < steps; ++i) ps->Simulate(STEP);
}

}  // namespace

TEST(ParticleSystem, RateOverTimeEmitsThatManyPerSecondAndMayChangeAnyStep) {
  TestGame game;
  struct Case {
    float firstRate, secondRate;
    int afterHalf, afterOne;  // rate x 0.5 s, then + second rate x 0.5 s
  } cases[] = {{10, 10, 5, 10}, {10, 40, 5, 25}, {60, 0, 30, 30}, {0, 2, 0, 1}};
  for (const auto& c : cases) {
    auto* ps = Emitter();
    ps->rateOverTime = c.firstRate;
    RunFor(ps, 0.5f);
    EXPECT_EQ(ps->particleCount(), c.afterHalf) << c.firstRate << "/" << c.secondRate;
    // The same system runs on with its earlier particles: for {10, 40} the second half adds 40 x
    // 0.5 = 20 to the 5 already there.
    ps->rateOverTime = c.secondRate;
    RunFor(ps, 0.5f);
    EXPECT_EQ(ps->particleCount(), c.afterOne) << c.firstRate << "/" << c.secondRate;
  }
}

TEST(ParticleSystem, BurstsFireOncePerCycle) {
  TestGame game;
  for (bool looping : {true, false}) {
    auto* ps = Emitter();
    ps->duration = 1;
    ps->looping = looping;
    ps->bursts = {{0, 5}, {0.5f, 20}};
    RunFor(ps, 0.25f);
    EXPECT_EQ(ps->particleCount(), 5);
    RunFor(ps, 0.75f);
    EXPECT_EQ(ps->particleCount(), 25);
    // A second cycle: the looping system fires 5 + 20 again and reaches 50, the other has used up
    // its duration and stays at 25.
    RunFor(ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), looping ? 50 : 25);
    EXPECT_EQ(ps->isEmitting(), looping);
    EXPECT_TRUE(ps->isPlaying());  // particles still live
  }
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetime) {
  TestGame game;
  auto* ps = Emitter();
  ps->rateOverTime = 10;  // one every 6 steps
  // 33 steps, halfway between the ages 30 and 36 that particles can have at step 120, so a small
  // rounding error in the ages cannot change the count.
  ps->startLifetime = 0.55f;
  RunFor(ps, 2.0f);
  // Alive after step 120: those born at steps 90, 96, ..., 120 (younger than 33 steps).
  EXPECT_EQ(ps->particleCount(), 6);

  ps->looping = false;
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());
  // Longer than one lifetime, so even a particle born just before Stop is gone. Stop ends the
  // emission only; isPlaying stays true until the last particle dies.
  RunFor(ps, 0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Emit(3);  // works while stopped
  EXPECT_EQ(ps->particleCount(), 3);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, PoolIsCappedAndNeverReallocates) {
  TestGame game;
  auto* ps = Emitter();
  ps->maxParticles = 30;
  ps->Emit(1);
  // Taken after the first particle, so the room for all 30 must already be there. Emit(100) fills
  // the pool, and the later 500 from the rate find no place.
  const Particle* storage = ps->particles().data();
  ps->Emit(100);
  ps->rateOverTime = 1000;
  RunFor(ps, 0.5f);
  EXPECT_EQ(ps->particleCount(), 30);
  EXPECT_EQ(ps->particles().data(), storage);
}

TEST(ParticleSystem, ShapeSpeedAndGravityShapeTheMotion) {
  TestGame game;
  auto* cone = Emitter();
  cone->shape = ParticleEmitterShape::Cone;
  // No spread and no radius: each particle leaves straight along the object's up. Turned by 90
  // degrees about z, up (0, 1) becomes (-1, 0), so speed 3 gives velocity (-3, 0).
  cone->angle = 0;
  cone->radius = 0;
  cone->startSpeed = 3;
  cone->gravityModifier = 1;
  cone->transform()->SetLocalEulerAngles({0, 0, 90});  // up turns to the left
  cone->simulationSpace = ParticleSimulationSpace::World;
  cone->Emit(4);
  for (const Particle& p : cone->particles()) {
    EXPECT_NEAR(p.velocity.x, -3, 1e-4f);
    EXPECT_NEAR(p.velocity.y, 0, 1e-4f);
  }
  cone->Simulate(0.5f);
  for (const Particle& p : cone->particles()) EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);

  auto* ring = Emitter();
  ring->shape = ParticleEmitterShape::Circle;
  ring->radius = 2;
  ring->Emit(50);
  for (const Particle& p : ring->particles()) {
    EXPECT_LE(p.position.magnitude(), 2.0f + 1e-4f);
    EXPECT_GE(Vector2::Dot(p.position, p.velocity), 0);  // outwards
    // startSpeed is not set for this emitter, so 5 is the component's default.
    EXPECT_NEAR(p.velocity.magnitude(), 5, 1e-3f);
  }
}

TEST(ParticleSystem, TheSeedDecidesTheParticles) {
  TestGame game;
  // Two emitters of their own, each after seeding the run's random source.
  auto particlesFrom = [](uint64_t seed) {
    // Seeded before the emitter exists, so random numbers taken at its creation or in Emit repeat
    // as well.
    Random::InitState(seed);
    auto* ps = Emitter();
    ps->startSpeed = {1, 4};
    ps->startSize = {0.2f, 0.6f};
    ps->Emit(20);
    ps->Simulate(0.1f);
    std::vector<float> out;
    for (const Particle& p : ps->particles())
      out.insert(out.end(), {p.position.x, p.position.y, p.velocity.x, p.velocity.y, p.size});
    return out;
  };
  std::vector<float> first = particlesFrom(42);
  ASSERT_EQ(first.size(), 20u * 5);
  EXPECT_EQ(particlesFrom(42), first);
  EXPECT_NE(particlesFrom(43), first);
}

TEST(ParticleSystem, LocalParticlesMoveWithTheObjectWorldOnesStay) {
  TestGame game;
  for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
    auto* ps = Emitter();
    ps->simulationSpace = space;
    ps->startSpeed = 0;
    ps->radius = 0;
    ps->startSize = 1;
    ps->Emit(1);
    // Moved after the emission: a local particle is carried along to x = 10, a world one stays at
    // 0. With no speed and no radius, the centre of the bounds is the particle's own position.
    ps->transform()->SetLocalPosition({10, 0, 0});
    Vector2 c = ps->bounds().center();
    EXPECT_NEAR(c.x, space == ParticleSimulationSpace::Local ? 10 : 0, 1e-4f);
  }
}

TEST(ParticleSystem, OverLifetimeCurvesInterpolateBetweenKeys) {
  ParticleGradient g;
  g.colorKeys = {{0, Color(1, 0, 0)}, {1, Color(0, 0, 1)}};
  g.alphaKeys = {{0, 1}, {0.5f, 1}, {1, 0}};
  // Colour and alpha have separate keys: 0.75 is three quarters of the way from red to blue, but
  // halfway between the alpha keys at 0.5 and 1.
  Color mid = g.Evaluate(0.75f);
  EXPECT_NEAR(mid.r, 0.25f, 1e-5f);
  EXPECT_NEAR(mid.b, 0.75f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
  EXPECT_EQ(ParticleGradient{}.Evaluate(0.3f), Color::white());
  ParticleCurve size;
  size.keys = {{0.2f, 0}, {1, 2}};
  EXPECT_FLOAT_EQ(size.Evaluate(0), 0);     // before the first key: its value
  EXPECT_FLOAT_EQ(size.Evaluate(0.6f), 1);  // halfway between the keys
  EXPECT_FLOAT_EQ(ParticleCurve{}.Evaluate(0.5f), 1);
}
