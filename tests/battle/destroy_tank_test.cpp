/*
 * Checks what a tank's death does to its object tree: which parts are thrown, faded or removed,
 * with what impulses, and when. Build makes the tank from drive_fixture and Kill adds DestroyTank
 * and calls Died, after which the tests look parts up by path or follow them through Refs taken
 * beforehand. Throws are random, so the tests seed Random just before the kill and either replay
 * the same draws or collect the values over several seeds. A killed tank cannot be used again, so
 * loops build a new one.
 */
#include "battle/destroy_tank.h"

#include <gtest/gtest.h>

#include <set>

#include "battle/drive_fixture.h"
#include "battle/fade_died_tank_parts.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "sound/game_assets.h"
#include "support/test_game.h"

using namespace drive_fixture;

namespace {

class DestroyTankTest : public ::testing::Test {
 protected:
  TestGame game;
  GameObject* tank = nullptr;
  PlayerTankMovement* movement = nullptr;

  // Placed away from the origin, so that an explosion put at zero would show. The two frames let
  // the tank's components start before it is killed.
  void Build(TankParts parts = {}) {
    RegisterBattleLayers();
    tank = BuildTank(parts);
    tank->transform()->SetPosition({3, 4, 0});
    movement = tank->GetComponent<PlayerTankMovement>();
    game.RunFrames(2);
  }
  DestroyTank* Kill() {
    // From rest, so that each part's velocity afterwards is its impulse alone.
    for (auto* rb : tank->GetComponentsInChildren<Rigidbody2D>(true)) {
      rb->SetVelocity({0, 0});
      rb->SetAngularVelocity(0);
    }
    auto* wreck = tank->AddComponent<DestroyTank>();
    wreck->Died("Drive Test Tank", tank->transform()->position(), movement->wheels,
                movement->hingeWheels);
    return wreck;
  }
  // Looks below the tank by path and gives null when there is no such part. Inside the fixture
  // this name hides drive_fixture::Part, which creates parts.
  GameObject* Part(const std::string& path) const {
    Transform* t = tank->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // A missing part also counts as not fading, so a false result does not prove that the part is
  // still there.
  static bool Fades(GameObject* go) { return go && go->GetComponent<FadeDiedTankParts>(); }
};

}  // namespace

TEST(DestroyTankChooseRandom, PicksEveryElementAndNothingElse) {
  struct Case {
    std::initializer_list<float> set;
    std::set<float> expected;
  };
  const Case cases[] = {
      {{-4, -2, 2, 4}, {-4, -2, 2, 4}}, {{5, 7, 9}, {5, 7, 9}}, {{-1, 1}, {-1, 1}}};
  // The fixed seed makes the run repeatable, and 200 draws from at most four values leave
  // practically no chance of missing one.
  Random::InitState(3);
  for (const Case& c : cases) {
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(DestroyTank::ChooseRandom(c.set));
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(DestroyTankTest, BreaksTheTankApartByPartName) {
  Build();
  int wreckLayer = LayerMask::NameToLayer(BattleLayers::DESTROY_TANKS);
  // These Refs are taken before the death, since a destroyed object can no longer be looked up by
  // path. A Ref turns empty when its object goes.
  Ref<GameObject> attachments = tank->transform()->GetChild(1)->gameObject();
  Ref<GameObject> pieces = Part("Visual/Destroy Objects");
  Ref<GameObject> holder = Part("Visual/Body/Joint Holder");
  std::vector<Ref<Joint2D>> joints(movement->wheels.begin(), movement->wheels.end());
  joints.push_back(movement->hingeWheels[0].get());
  GameObject* tower = Part("Visual/Tower");
  GameObject* body = Part("Visual/Body");

  Kill();
  EXPECT_EQ(tank->layer, wreckLayer);
  EXPECT_EQ(tank->tag(), GameObject::UNTAGGED);
  for (GameObject* part : {tower, body}) {
    SCOPED_TRACE(part->name);
    EXPECT_EQ(part->layer, wreckLayer);
    EXPECT_TRUE(Fades(part));
    // BuildTank leaves this collider disabled and gives the part no body of its own, so this check
    // and the next both show the work of the death.
    EXPECT_TRUE(part->GetComponent<PolygonCollider2D>()->enabled());
    ASSERT_NE(part->GetComponent<Rigidbody2D>(), nullptr);
  }
  // Turret: pictured children and grandchildren fade; the bare mount does not.
  EXPECT_TRUE(Fades(Part("Visual/Tower/Gun")));
  EXPECT_TRUE(Fades(Part("Visual/Tower/Gun/Barrel")));
  EXPECT_FALSE(Fades(Part("Visual/Tower/Gun Mount")));
  EXPECT_TRUE(Fades(Part("Visual/Body/Decal")));
  Transform* wheels = tank->transform()->Find("Visual/Wheels");
  for (int i = 0; i < wheels->childCount(); ++i) {
    GameObject* wheel = wheels->GetChild(i)->gameObject();
    EXPECT_EQ(wheel->tag(), GameObject::UNTAGGED);
    EXPECT_EQ(wheel->layer, wreckLayer);
    EXPECT_TRUE(Fades(wheel));
    EXPECT_FLOAT_EQ(wheel->GetComponent<Rigidbody2D>()->angularDrag(), 1);
  }

  // Removals are complete only once a frame has run, so the checks for gone objects come after it.
  game.RunFrames(1);
  EXPECT_EQ(tank->GetComponent<PolygonCollider2D>(), nullptr);
  EXPECT_FALSE(attachments);
  EXPECT_FALSE(pieces);
  EXPECT_FALSE(holder);  // a body child holding a joint goes at once, its sibling fades on
  EXPECT_NE(Part("Visual/Body/Decal"), nullptr);
  for (auto& joint : joints) EXPECT_FALSE(joint);
  // Loose parts collide as bodies of their own.
  for (GameObject* part : {tower, body}) {
    const auto& colliders = part->GetComponent<Rigidbody2D>()->attachedColliders();
    ASSERT_EQ(colliders.size(), 1u) << part->name;
    EXPECT_EQ(colliders[0], part->GetComponent<PolygonCollider2D>());
  }
}

TEST_F(DestroyTankTest, ThrowsThePartsWithImpulsesDrawnInOrder) {
  Build({.tower = true, .wheels = false});
  // Parts in child order: body (x, y, turn), then turret (x, y, turn). Unit masses: the
  // velocity right after an impulse is the impulse.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    // Draws the expected values in the order the wreck will draw them; the same seed set again
    // before Kill then yields the same numbers. Separate declarators run left to right, an order
    // that function arguments would not guarantee. The tank has no wheels, so these six draws are
    // the ones to match.
    float bx = DestroyTank::ChooseRandom({-2, 2}), by = DestroyTank::ChooseRandom({6, 8, 10});
    float bt = DestroyTank::ChooseRandom({-1, 1});
    float tx = DestroyTank::ChooseRandom({-4, -2, 2, 4}), ty = DestroyTank::ChooseRandom({5, 7, 9});
    float tt = DestroyTank::ChooseRandom({-1, 1});
    // The first tank was built before the loop; later seeds need a new one. The seed is set again
    // after the build, so numbers drawn while building cannot shift the sequence.
    if (seed > 1) {
      DestroyImmediate(tank);
      Build({.tower = true, .wheels = false});
    }
    Random::InitState(seed);
    Kill();
    auto* body = Part("Visual/Body")->GetComponent<Rigidbody2D>();
    auto* tower = Part("Visual/Tower")->GetComponent<Rigidbody2D>();
    EXPECT_EQ(body->velocity(), (Vector2{bx, by}));
    EXPECT_EQ(tower->velocity(), (Vector2{tx, ty}));
    // The turning speed also depends on the part's inertia, so only its sign is compared with the
    // drawn one: a positive product means the same direction.
    EXPECT_GT(body->angularVelocity() * bt, 0);
    EXPECT_GT(tower->angularVelocity() * tt, 0);
  }
}

TEST_F(DestroyTankTest, WheelsFlyOffWithinTheirRanges) {
  std::set<float> xs, ys;
  // Twelve seeds with three wheels each give 36 throws, enough for each whole value of both ranges
  // to come up. The wheels have a mass of 1, so velocity equals impulse.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    Build();
    Random::InitState(seed);
    Kill();
    Transform* wheels = tank->transform()->Find("Visual/Wheels");
    for (int i = 0; i < wheels->childCount(); ++i) {
      Vector2 v = wheels->GetChild(i)->gameObject()->GetComponent<Rigidbody2D>()->velocity();
      EXPECT_EQ(v.x, std::round(v.x));
      EXPECT_EQ(v.y, std::round(v.y));
      xs.insert(v.x);
      ys.insert(v.y);
    }
    DestroyImmediate(tank);
  }
  EXPECT_EQ(xs, (std::set<float>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(ys, (std::set<float>{3, 4, 5, 6}));
}

TEST_F(DestroyTankTest, TankWithoutTurretOrWheelsIsDestroyedToo) {
  Build({.tower = false, .wheels = false});
  LogCapture log;
  // The plain tank pointer cannot tell whether its object still exists; this Ref can.
  Ref<GameObject> root = tank;
  Kill();
  EXPECT_NE(Part("Visual/Body")->GetComponent<Rigidbody2D>(), nullptr);
  game.RunSeconds(8.2);
  EXPECT_FALSE(root);
}

TEST_F(DestroyTankTest, WreckIsRemovedEightSecondsAfterDeath) {
  Build();
  Ref<GameObject> root = tank;
  Kill();
  game.RunSeconds(7.9);
  EXPECT_TRUE(root);
  game.RunSeconds(0.2);
  EXPECT_FALSE(root);
}

TEST_F(DestroyTankTest, PartsStayVisibleForTwoAndAHalfSecondsThenFadeByFive) {
  Build();
  Kill();
  auto* picture = Part("Visual/Tower")->GetComponent<SpriteRenderer>();
  auto* wheel =
      Part("Visual/Wheels")->transform()->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>();
  struct Checkpoint {
    double at;
    float alpha;
  };
  // Alpha 1 until 2.5 s, then 1 - 0.4 (t - 2.5): 0.5 at 3.75 s, 0 at 5 s. One frame of slack.
  double now = 0;
  for (Checkpoint c : {Checkpoint{2.4, 1}, Checkpoint{3.75, 0.5f}, Checkpoint{5.05, 0}}) {
    // RunSeconds takes a span, not a moment, so the time already run is subtracted: 2.4 s, then
    // 1.35 s, then 1.3 s.
    game.RunSeconds(c.at - now);
    now = c.at;
    EXPECT_NEAR(picture->color.a, c.alpha, 0.02f) << "at " << c.at;
    EXPECT_NEAR(wheel->color.a, c.alpha, 0.02f) << "at " << c.at;
  }
  // The formula would give -0.02 at 5.05 s; exactly 0 shows that the fade is held at zero.
  EXPECT_EQ(picture->color.a, 0);
}

TEST_F(DestroyTankTest, ExplosionFiresUpwardAtTheTankAndGoesWithItsParticles) {
  Templates::Register("test/drive-boom", [] {
    GameObject* boom = GameObject::Create("Boom");
    // The particles sit on a child, so the explosion's lifetime has to take children into account.
    // The checks at 1.4 s and 1.6 s bracket this duration.
    GameObject::Create("Sparks", boom->transform())->AddComponent<ParticleSystem>()->duration =
        1.5f;
    return boom;
  });
  GameObject* holder = GameObject::Create("Assets");
  auto* assets = holder->AddComponent<GameAssets>();
  // Has to be set before Kill, as the explosion is looked for right after it, without a frame in
  // between.
  assets->tankExplosion = Templates::Find("test/drive-boom");
  Build();
  Vector3 at = tank->transform()->position();
  Kill();
  Ref<GameObject> boom = GameObject::Find("Boom");
  ASSERT_TRUE(boom);
  EXPECT_EQ(boom->transform()->position(), at);
  // 270 degrees is the same turn as -90 about the x axis.
  EXPECT_FLOAT_EQ(boom->transform()->localEulerAngles().x, 270);
  game.RunSeconds(1.4);
  EXPECT_TRUE(boom);
  game.RunSeconds(0.2);
  EXPECT_FALSE(boom);
}
