// The battle's tank templates: every catalogue tank and enemy has one, built with the parts the
// driving, gun, track and wreck code look for, standing on its tracks and rolling the way its
// motors turn.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "battle/enemy_gun_controller.h"
#include "battle/enemy_tank_controller.h"
#include "battle/player_gun_controller.h"
#include "battle/player_tank_movement.h"
#include "battle/world/battle_layers.h"
#include "battle/world/health_bar.h"
#include "battle/world/tags.h"
#include "battle/world/track.h"
#include "battle/world/track_options.h"
#include "content/battle_objects.h"
#include "content/tank_art.h"
#include "content/tank_assembly.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/art_library.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/animator.h"
#include "state/catalogues.h"
#include "support/test_game.h"

namespace {

// The art index as authored, read here on its own so that the expected values do not come
// from the code under test.
nlohmann::json ArtIndex() {
  std::ifstream in(std::string(CR_ASSETS_DIR) + "/art/index.json");
  return nlohmann::json::parse(in);
}

const nlohmann::json& ArtEntry(const nlohmann::json& index, const std::string& kind,
                               const std::string& set) {
  for (const auto& t : index.at("tanks").at(kind))
    if (t.at("set") == set) return t;
  static const nlohmann::json none;
  ADD_FAILURE() << "no art set " << set;
  return none;
}

// Solid flat ground with its top at y = 0.
void FlatGround() {
  GameObject* ground = GameObject::Create("Ground");
  ground->layer = LayerMask::NameToLayer(BattleLayers::GROUND);
  ground->transform()->SetLocalPosition({0, -1, 0});
  auto* box = ground->AddComponent<BoxCollider2D>();
  box->SetSize({400, 2});
  box->friction = 0.8f;
}

Transform* Child(GameObject* go, const std::string& name) {
  Transform* t = go->transform()->Find(name);
  EXPECT_NE(t, nullptr) << name;
  return t;
}

int Depth(const Transform* t, const Transform* root) {
  int d = 0;
  for (; t && t != root; t = t->parent()) ++d;
  return d;
}

class TankTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterBattleObjects(); }  // the shell and the health bar
  TestGame game;
  const Catalogues& catalogues = Catalogues::Shared();
  nlohmann::json index = ArtIndex();
};

TEST_F(TankTemplatesTest, EveryCatalogueTankAndEnemyHasATemplate) {
  ASSERT_EQ(catalogues.Tank_DB.tankDataItems.size(), 10u);
  for (const auto& tank : catalogues.Tank_DB.tankDataItems)
    EXPECT_TRUE(Templates::Exists(tank.tankTemplate)) << tank.tankTemplate;
  ASSERT_FALSE(catalogues.Enemy_DB.enemyTanks.empty());
  for (const auto& enemy : catalogues.Enemy_DB.enemyTanks)
    EXPECT_TRUE(Templates::Exists(enemy.enemyTemplate)) << enemy.enemyTemplate;
}

TEST_F(TankTemplatesTest, PlayerTanksCarryThePartsTheBattleLooksFor) {
  for (const auto& tank : catalogues.Tank_DB.tankDataItems) {
    SCOPED_TRACE(tank.tankTemplate);
    const nlohmann::json& art = ArtEntry(index, "player", tank.look.artSet);
    GameObject* root = Instantiate(tank.tankTemplate, Vector3{}, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), Tags::PLAYER_MAIN);
    EXPECT_EQ(root->layer, LayerMask::NameToLayer(BattleLayers::PLAYER));
    auto* hull = root->GetComponent<Rigidbody2D>();
    ASSERT_NE(hull, nullptr);
    ASSERT_NE(root->GetComponent<PolygonCollider2D>(), nullptr);
    EXPECT_GE(root->GetComponent<PolygonCollider2D>()->points().size(), 3u);
    auto* movement = root->GetComponent<PlayerTankMovement>();
    auto* gun = root->GetComponent<PlayerGunController>();
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(gun, nullptr);

    // First child: the visual parts as one drawing group; second: the attachments.
    ASSERT_GE(root->transform()->childCount(), 2);
    GameObject* parts = root->transform()->GetChild(0)->gameObject();
    EXPECT_NE(parts->GetComponent<SortingGroup>(), nullptr);
    for (const char* name : {"Destroy Objects", "Wheels", "Tower", "Body"})
      EXPECT_EQ(Child(parts, name)->parent(), parts->transform()) << name;

    // Turret and body shells only turn solid when the wreck flies.
    for (const char* name : {"Tower", "Body"}) {
      auto* shape = Child(parts, name)->gameObject()->GetComponent<PolygonCollider2D>();
      ASSERT_NE(shape, nullptr) << name;
      EXPECT_FALSE(shape->enabled()) << name;
    }

    // Every wheel of the art, three levels below the root, tagged for the enemy's shells, and
    // each joined to the hull by exactly one joint.
    Transform* wheels = Child(parts, "Wheels");
    const auto& positions = art.at("wheel").at("positions");
    ASSERT_EQ(wheels->childCount(), static_cast<int>(positions.size()));
    EXPECT_EQ(movement->wheels.size() + movement->hingeWheels.size(), positions.size());
    for (int i = 0; i < wheels->childCount(); ++i) {
      GameObject* wheel = wheels->GetChild(i)->gameObject();
      EXPECT_EQ(wheel->tag(), Tags::PLAYER);
      EXPECT_EQ(Depth(wheel->transform(), root->transform()), 3);
      EXPECT_NE(wheel->GetComponent<CircleCollider2D>(), nullptr);
      EXPECT_NE(wheel->GetComponent<TrackOptions>(), nullptr);
      auto* rb = wheel->GetComponent<Rigidbody2D>();
      int joined = 0;
      for (const auto& j : movement->wheels) joined += j->connectedBody.get() == rb;
      for (const auto& h : movement->hingeWheels) joined += h->connectedBody.get() == rb;
      EXPECT_EQ(joined, 1) << wheel->name;
    }
    for (const auto& j : movement->wheels) EXPECT_EQ(j->gameObject(), root);
    for (const auto& h : movement->hingeWheels) EXPECT_EQ(h->gameObject(), root);

    // The authored parts of the driving and the gun.
    EXPECT_TRUE(movement->wheelBody);
    ASSERT_EQ(movement->trackLines.size(), 1u);
    EXPECT_NE(movement->trackLines[0]->gameObject()->GetComponent<Track>(), nullptr);
    EXPECT_TRUE(movement->backDust && movement->frontDust && movement->smoke);
    for (const auto& source : {movement->audioSourceEngineIdle, movement->audioSourceEngineMove}) {
      ASSERT_TRUE(source);
      EXPECT_TRUE(source->loop);
      EXPECT_FALSE(source->playOnAwake);
      EXPECT_EQ(source->spatialBlend, 1);
    }
    EXPECT_NE(movement->audioSourceEngineIdle.get(), movement->audioSourceEngineMove.get());
    ASSERT_TRUE(gun->gun);
    ASSERT_TRUE(gun->firePoint);
    EXPECT_TRUE(gun->audioSource);
    EXPECT_EQ(gun->bulletTemplate, Templates::Find(BattleObjects::SHELL));
    // The health bar rides in the attachments, above the highest picture of the tank.
    ASSERT_TRUE(movement->healthBar);
    EXPECT_TRUE(movement->healthBar->transform()->IsChildOf(root->transform()->GetChild(1)));
    float top = -1e9f;
    for (auto* sr : parts->GetComponentsInChildren<SpriteRenderer>())
      top = std::max(top, sr->bounds().max.y);
    EXPECT_GT(movement->healthBar->transform()->position().y, top);
    EXPECT_EQ(gun->firePoint->gameObject()->name, "FirePoint");
    EXPECT_EQ(gun->firePoint->parent(), gun->gun.get());
    EXPECT_TRUE(gun->gun->IsChildOf(Child(parts, "Tower")));

    // The muzzle where the art draws it (px relative to the body centre, 100 px per unit).
    Vector3 muzzle = gun->firePoint->position();
    EXPECT_NEAR(muzzle.x, art.at("muzzle").at(0).get<float>() / 100, 2e-3f);
    EXPECT_NEAR(muzzle.y, art.at("muzzle").at(1).get<float>() / 100, 2e-3f);
    // The wheel picture is as wide as the art's wheel.
    auto* wheelPicture = movement->wheelBody->GetComponent<SpriteRenderer>();
    ASSERT_NE(wheelPicture, nullptr);
    EXPECT_NEAR(wheelPicture->bounds().size().x,
                art.at("wheel").at("size").at(0).get<float>() / 100, 0.01f);
    Destroy(root);
    game.RunFrames(1);
  }
}

TEST_F(TankTemplatesTest, EnemiesFaceLeftWithTheirCatalogueHealth) {
  const auto& enemies = catalogues.Enemy_DB.enemyTanks;
  for (size_t i = 0; i < enemies.size(); ++i) {
    const auto& enemy = enemies[i];
    SCOPED_TRACE(enemy.enemyTemplate);
    const nlohmann::json& art = ArtEntry(index, "enemy", enemy.look.artSet);
    GameObject* root = Instantiate(enemy.enemyTemplate, Vector3{}, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), Tags::ENEMY_MAIN);
    // The hull meets other enemies' hulls; the wheels keep the enemies' own layer.
    EXPECT_EQ(root->layer, LayerMask::NameToLayer(BattleLayers::ENEMY_HULL));
    EXPECT_EQ(root->GetComponent<PlayerTankMovement>(), nullptr);
    auto* controller = root->GetComponent<EnemyTankController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->indexEnemy, static_cast<int>(i));
    EXPECT_EQ(controller->tankName, enemy.name);
    EXPECT_EQ(controller->maxHealth, enemy.health);
    EXPECT_EQ(controller->health, enemy.health);
    const size_t wheelCount = art.at("wheel").at("positions").size();
    EXPECT_EQ(controller->wheels.size() + controller->hingeWheels.size(), wheelCount);

    GameObject* parts = root->transform()->GetChild(0)->gameObject();
    for (int w = 0; w < Child(parts, "Wheels")->childCount(); ++w) {
      GameObject* wheel = Child(parts, "Wheels")->GetChild(w)->gameObject();
      EXPECT_EQ(wheel->tag(), Tags::ENEMY);
      EXPECT_EQ(wheel->layer, LayerMask::NameToLayer(BattleLayers::ENEMY));
    }
    // Mirrored: the muzzle sits at minus the art's x, and every gun of the art is there.
    Transform* tower = Child(parts, "Tower");
    Transform* firePoint = tower->Find("Gun/FirePoint");
    ASSERT_NE(firePoint, nullptr);
    EXPECT_NEAR(firePoint->position().x, -art.at("muzzle").at(0).get<float>() / 100, 2e-3f);
    EXPECT_NEAR(firePoint->position().y, art.at("muzzle").at(1).get<float>() / 100, 2e-3f);
    EXPECT_EQ(tower->Find("Gun 2") != nullptr, art.at("gun").size() > 1);
    // A gun controller for every gun, each on its own barrel and muzzle.
    auto guns = root->GetComponents<EnemyGunController>();
    ASSERT_EQ(guns.size(), art.at("gun").size());
    for (auto* g : guns) {
      ASSERT_TRUE(g->gun && g->firePoint);
      EXPECT_EQ(g->firePoint->parent(), g->gun.get());
      EXPECT_EQ(g->tankName, enemy.name);
      EXPECT_TRUE(g->audioSource);
    }
    if (guns.size() > 1) {
      EXPECT_NE(guns[0]->gun.get(), guns[1]->gun.get());
    }
    // The driving's parts, and a picture where it watches for the tank coming into view.
    EXPECT_TRUE(controller->wheelBody && controller->smoke && controller->backDust &&
                controller->frontDust && controller->audioSourceEngineIdle &&
                controller->audioSourceEngineMove);
    EXPECT_EQ(controller->trackLines.size(), 1u);
    ASSERT_NE(controller->WatchedPart(), nullptr);
    EXPECT_NE(controller->WatchedPart()->gameObject()->GetComponent<SpriteRenderer>(), nullptr);
    Destroy(root);
    game.RunFrames(1);
  }
}

TEST_F(TankTemplatesTest, TrackIsStrungAroundEveryWheel) {
  // The scout: right end wheel (6 points), two road wheels (1 each), left end wheel (6).
  const auto& tank = catalogues.Tank_DB.tankDataItems[0];
  const nlohmann::json& art = ArtEntry(index, "player", tank.look.artSet);
  GameObject* root = Instantiate(tank.tankTemplate, Vector3{}, 0);
  game.RunFrames(12);
  auto* movement = root->GetComponent<PlayerTankMovement>();
  ASSERT_NE(movement, nullptr);
  LineRenderer* line = movement->trackLines[0].get();
  Track* track = line->gameObject()->GetComponent<Track>();
  ASSERT_EQ(track->Positions.size(), 6u + 1 + 1 + 6);
  ASSERT_EQ(line->positionCount(), 14);
  EXPECT_TRUE(line->enabled());
  EXPECT_TRUE(line->loop);
  EXPECT_NEAR(line->startWidth, art.at("track").at("width").get<float>() / 100, 1e-4f);
  // Every point lies on the track's loop: radius x tension from its wheel's centre, which is
  // the art's wheel radius x tensRadius (px).
  const float r = art.at("wheel").at("radius").get<float>() *
                  art.at("wheel").at("tensRadius").get<float>() / 100;
  Transform* wheels = root->transform()->Find("Tank Parts/Wheels");
  ASSERT_NE(wheels, nullptr);
  const int perWheel[] = {6, 1, 1, 6};
  int k = 0;
  for (int w = 0; w < 4; ++w) {
    Vector3 centre = wheels->GetChild(w)->position();
    for (int n = 0; n < perWheel[w]; ++n, ++k) {
      Vector3 p = line->GetPosition(k);
      EXPECT_NEAR(Vector2::Distance({p.x, p.y}, {centre.x, centre.y}), r, 0.01f) << k;
    }
  }
  // The loop's lowest points are the art's track bottom less half the width (px).
  float lowest = 1e9f;
  for (int i = 0; i < line->positionCount(); ++i)
    lowest = std::min(lowest, line->GetPosition(i).y - root->transform()->position().y);
  const float bottom = art.at("track").at("bottom").get<float>() / 100;
  EXPECT_NEAR(lowest - line->startWidth / 2, bottom, 0.08f);
}

TEST_F(TankTemplatesTest, ShotKicksTheBarrelBackAlongItsAimAndHome) {
  for (const char* name : {"tank/scout", "enemy/enemy_tank_1"}) {
    SCOPED_TRACE(name);
    GameObject* root = Instantiate(name, Vector3{}, 0);
    Transform* gun = root->transform()->Find("Tank Parts/Tower/Gun");
    ASSERT_NE(gun, nullptr);
    Transform* barrel = gun->Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    auto* anim = gun->gameObject()->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    if (auto* g = root->GetComponent<PlayerGunController>()) {
      EXPECT_EQ(g->anim.get(), anim);
    }
    if (auto* g = root->GetComponent<EnemyGunController>()) {
      EXPECT_EQ(g->Anim.get(), anim);
    }
    game.RunFrames(2);
    gun->SetLocalRotationZ(12);
    anim->SetTrigger("Shoot");
    game.RunFrames(3);
    // Backwards is away from the muzzle, whichever way the tank faces; the aim stays.
    const float muzzleSide = gun->Find("FirePoint")->localPosition().x;
    EXPECT_LT(barrel->localPosition().x * muzzleSide, -1e-4f);
    EXPECT_FLOAT_EQ(gun->localRotationZ(), 12);
    game.RunSeconds(0.6);
    EXPECT_NEAR(barrel->localPosition().x, 0, 1e-4f);
    EXPECT_FLOAT_EQ(gun->localRotationZ(), 12);
    Destroy(root);
    game.RunFrames(1);
  }
}

TEST_F(TankTemplatesTest, MirroredArcIsTheSameArcWalkedBackwards) {
  // Points of an arc at trackAngle - k * step; mirrored on x and walked backwards they must be
  // the arc of the mirrored angle. Step: 32 rad less five turns.
  const double step = (32 - 10 * M_PI) * 180 / M_PI;
  struct Case {
    float angle;
    int points;
  } cases[] = {{80, 6}, {-93, 6}, {0, 3}, {45, 2}};
  for (const Case& c : cases) {
    float mirrored = TankAssembler::MirroredTrackAngle(c.angle, c.points);
    for (int k = 0; k < c.points; ++k) {
      double original = (c.angle - k * step) * M_PI / 180;
      double walked = (mirrored - (c.points - 1 - k) * step) * M_PI / 180;
      EXPECT_NEAR(std::cos(walked), -std::cos(original), 1e-4) << c.angle << " " << k;
      EXPECT_NEAR(std::sin(walked), std::sin(original), 1e-4) << c.angle << " " << k;
    }
  }
}

class TankPhysicsTest : public ::testing::Test {
 protected:
  TestGame game;
  void SetUp() override { FlatGround(); }

  // A template dropped onto the ground from 5 cm above its tracks' rest height. An enemy's
  // own driving and guns are switched off: here only its build is on trial.
  GameObject* Drop(const std::string& name, float x = 0) {
    GameObject* root = Instantiate(name, Vector3{x, RestHeight(name) + 0.05f, 0}, 0);
    EXPECT_NE(root, nullptr);
    if (auto* ai = root->GetComponent<EnemyTankController>()) ai->SetEnabled(false);
    for (auto* gun : root->GetComponents<EnemyGunController>()) gun->SetEnabled(false);
    return root;
  }

  // Height of the body centre over the ground when the track's outer edge touches it.
  float RestHeight(const std::string& name) {
    const auto& c = Catalogues::Shared();
    std::string kind = "player", set;
    for (const auto& t : c.Tank_DB.tankDataItems)
      if (t.tankTemplate == name) set = t.look.artSet;
    for (const auto& e : c.Enemy_DB.enemyTanks)
      if (e.enemyTemplate == name) kind = "enemy", set = e.look.artSet;
    return -ArtEntry(index, kind, set).at("track").at("bottom").get<float>() / 100;
  }

  static void SetMotors(GameObject* root, float speed) {
    for (auto* j : root->GetComponents<WheelJoint2D>()) {
      j->useMotor = true;
      j->motor = JointMotor2D{speed, 1000};
    }
    for (auto* h : root->GetComponents<HingeJoint2D>()) {
      h->useMotor = true;
      h->motor = JointMotor2D{speed * 0.5f, 1000};
    }
  }

  nlohmann::json index = ArtIndex();
};

TEST_F(TankPhysicsTest, SettlesUprightOnItsTracks) {
  for (const char* name : {"tank/scout", "tank/trident", "tank/sovereign", "enemy/enemy_tank_1",
                           "enemy/boss_tank_2"}) {
    SCOPED_TRACE(name);
    GameObject* root = Drop(name);
    game.RunSeconds(3);
    auto* hull = root->GetComponent<Rigidbody2D>();
    float angle = std::remainder(hull->rotation(), 360.0f);
    EXPECT_NEAR(angle, 0, 1.5f);
    EXPECT_NEAR(hull->velocity().x, 0, 0.02f);
    EXPECT_NEAR(hull->velocity().y, 0, 0.02f);
    // Resting on the springs: a few centimetres below the unloaded height, never on the belly.
    float y = root->transform()->position().y;
    EXPECT_LT(y, RestHeight(name) + 0.01f);
    EXPECT_GT(y, RestHeight(name) - 0.1f);
    Destroy(root);
    game.RunFrames(1);
  }
}

TEST_F(TankPhysicsTest, PositiveMotorSpeedRollsLeftAndNegativeRight) {
  for (float speed : {400.0f, -400.0f}) {
    for (const char* name : {"tank/scout", "tank/titan", "enemy/enemy_tank_5"}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(speed));
      GameObject* root = Drop(name);
      game.RunSeconds(1);
      float x0 = root->transform()->position().x;
      SetMotors(root, speed);
      game.RunSeconds(2);
      float moved = root->transform()->position().x - x0;
      // Wheels turning at 400 degrees per second roll the track's outer edge along the ground.
      EXPECT_GT(speed > 0 ? -moved : moved, 1.0f);
      EXPECT_NEAR(std::remainder(root->GetComponent<Rigidbody2D>()->rotation(), 360.0f), 0, 20);
      Destroy(root);
      game.RunFrames(1);
    }
  }
}

TEST_F(TankPhysicsTest, ItsOwnDrivingTakesItRightAndBackLeft) {
  GameObject* root = Drop("tank/scout");
  auto* movement = root->GetComponent<PlayerTankMovement>();
  ASSERT_NE(movement, nullptr);
  game.RunSeconds(0.5);
  const float x0 = root->transform()->position().x;
  movement->Move_Right();
  game.RunSeconds(2);
  const float x1 = root->transform()->position().x;
  EXPECT_GT(x1 - x0, 2.0f);
  movement->Move_Left();
  game.RunSeconds(3);
  EXPECT_LT(root->transform()->position().x, x1 - 2.0f);
  EXPECT_NEAR(std::remainder(root->GetComponent<Rigidbody2D>()->rotation(), 360.0f), 0, 20);
}

TEST_F(TankPhysicsTest, BreaksApartByItsPartsWhenItsHealthRunsOut) {
  Ref<GameObject> root = Drop("tank/titan");
  game.RunSeconds(0.5);
  Transform* parts = root->transform()->GetChild(0);
  Ref<GameObject> track = parts->Find("Destroy Objects/Track")->gameObject();
  Ref<GameObject> attachments = root->transform()->GetChild(1)->gameObject();
  root->GetComponent<PlayerTankMovement>()->Damage(1e6f);
  game.RunFrames(2);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->tag(), GameObject::UNTAGGED);
  EXPECT_EQ(root->GetComponent<Rigidbody2D>(), nullptr);
  // The track snaps with the pieces that vanish; turret and body fly on bodies of their own.
  EXPECT_FALSE(track);
  EXPECT_FALSE(attachments);
  for (const char* name : {"Tower", "Body"}) {
    GameObject* part = parts->Find(name)->gameObject();
    EXPECT_NE(part->GetComponent<Rigidbody2D>(), nullptr) << name;
    EXPECT_TRUE(part->GetComponent<PolygonCollider2D>()->enabled()) << name;
    EXPECT_EQ(part->layer, LayerMask::NameToLayer(BattleLayers::DESTROY_TANKS)) << name;
  }
  EXPECT_TRUE(root->GetComponents<WheelJoint2D>().empty());
  EXPECT_TRUE(root->GetComponents<HingeJoint2D>().empty());
  game.RunSeconds(8.1);
  EXPECT_FALSE(root);
}

// Drives the hull the way the driving does: full motor and its move torque every step.
class HoldThrottle : public Cloneable<HoldThrottle> {
 public:
  float torque = 0;
  void FixedUpdate() override {
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->AddTorque(torque);
  }
};

TEST_F(TankPhysicsTest, FullThrottleTiltsButNeverFlipsAnyTank) {
  for (const auto& tank : Catalogues::Shared().Tank_DB.tankDataItems) {
    SCOPED_TRACE(tank.tankTemplate);
    GameObject* root = Drop(tank.tankTemplate);
    game.RunSeconds(0.5);
    // Top speed of the best engine, to the right: negative motor speed, positive torque.
    float diameter = root->GetComponent<PlayerTankMovement>()
                         ->wheelBody->GetComponent<SpriteRenderer>()
                         ->bounds()
                         .size()
                         .x;
    float top = tank.tankEngineItems.back().maxSpeed / diameter;
    root->AddComponent<HoldThrottle>()->torque = tank.moveTorque;
    float x0 = root->transform()->position().x;
    float steepest = 0;
    // The motor ramps to top speed over the engine's acceleration time, as the driving does.
    const float ramp = tank.tankEngineItems.back().timeAccel;
    for (int i = 1; i <= 30; ++i) {
      SetMotors(root, -top * std::min(1.0f, 0.1f * static_cast<float>(i) / ramp));
      game.RunSeconds(0.1);
      float a = std::remainder(root->GetComponent<Rigidbody2D>()->rotation(), 360.0f);
      steepest = std::max(steepest, std::fabs(a));
    }
    // The nose lifts while it pulls away, and comes nowhere near going over.
    EXPECT_GT(steepest, 1.0f);
    EXPECT_LT(steepest, 20.0f);
    EXPECT_GT(root->transform()->position().x - x0, 3.0f);
    Destroy(root);
    game.RunFrames(1);
  }
}

}  // namespace
