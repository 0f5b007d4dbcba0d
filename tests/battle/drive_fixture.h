/*
 * Constructing a Battle registers the templates, fills the catalogues, lays the ground and builds
 * the manager last, wired to all of these. The tank itself comes from BuildTank, either called
 * directly by a test or through the template named in the catalogue's single tank entry. The
 * manager holds plain pointers to the catalogues inside the Battle, so the Battle has to stay
 * where it is and outlive the manager's use of them. The constants are the values written into
 * that entry, so that tests can work out expected results from them.
 */
#pragma once
// A small battle for the driving, battle-flow and destruction tests: flat ground, a controller
// with its own tank and enemy catalogues, and a compact tank (hull body, two wheels on wheel
// joints, a hinge wheel, a track strip, emitters) with the visual parts the wreck works on.

#include <memory>

#include "battle/game_manager_cs.h"
#include "battle/player_gun_controller.h"
#include "battle/player_tank_movement.h"
#include "battle/world/battle_layers.h"
#include "battle/world/ground_copy.h"
#include "battle/world/health_bar.h"
#include "battle/world/tags.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"

namespace drive_fixture {

inline constexpr const char* TANK_TEMPLATE = "test/drive-tank";
/// Wheel picture 80 px at 100 px per unit: a 0.8 unit wheel.
inline constexpr float WHEEL_SIZE = 0.8f;
/// Engine speed 400 over a 0.8 wheel: a top motor speed of 500 degrees per second.
inline constexpr float ENGINE_SPEED = 400;
inline constexpr float TOP_SPEED = 500;
inline constexpr float TIME_ACCEL = 2;
inline constexpr float TIME_DECEL = 1;
inline constexpr float MAX_HEALTH = 95;
inline constexpr float MOVE_TORQUE = 50;

// Makes a new square sprite on each call, so a test that changes one picture leaves the others
// alone.
inline SpritePtr Picture(float pixels) {
  auto s = std::make_shared<Sprite>();
  s->name = "test";
  s->rect = Rect{0, 0, pixels, pixels};
  return s;
}

// Corners of a w by h rectangle centred on the origin, counter-clockwise from the lower left:
// Box(2.4, 0.8) runs from (-1.2, -0.4) to (1.2, 0.4).
inline std::vector<Vector2> Box(float w, float h) {
  return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
}

// Without a picture the object has no SpriteRenderer. That difference matters to the wreck tests,
// which expect pictured turret parts to fade and the bare mount not to.
inline GameObject* Part(const char* name, Transform* parent, bool picture = true) {
  GameObject* go = GameObject::Create(name, parent);
  if (picture) go->AddComponent<SpriteRenderer>()->sprite = Picture(50);
  return go;
}

// Tests set these by name, as in {.tower = false, .wheels = false}, which requires the fields to
// keep this order.
struct TankParts {
  bool tower = true;
  bool wheels = true;
};

inline constexpr const char* COIN_TEMPLATE = "test/drive-coin";
inline constexpr const char* FENCE_TEMPLATE = "test/drive-fence";
/// The coin counter's local position in the coin layer.
inline const Vector3 COUNTER{700, 400, 0};

/// Builds the tank tree. Children of the root: 0 the visual parts, 1 the attachments.
inline GameObject* BuildTank(TankParts parts = {}) {
  // Components are added first and wired up afterwards, so the whole build sits between this call
  // and EndConstruction. A return added in between would leave the pair open.
  Engine::Get().BeginConstruction();
  GameObject* root = GameObject::Create("Drive Test Tank");
  root->SetTag(Tags::PLAYER_MAIN);
  root->layer = LayerMask::NameToLayer(BattleLayers::PLAYER);
  auto* hull = root->AddComponent<Rigidbody2D>();
  hull->SetMass(20);
  root->AddComponent<PolygonCollider2D>()->SetPoints(Box(2.4f, 0.8f));

  // Visual has to be created before Attachments, because the child order is relied on: the
  // destruction test fetches the attachments as child 1.
  GameObject* visual = GameObject::Create("Visual", root->transform());
  GameObject* attachments = GameObject::Create("Attachments", root->transform());
  HealthBar* bar =
      GameObject::Create("Health Bar", attachments->transform())->AddComponent<HealthBar>();
  Part("Destroy Objects", visual->transform());
  GameObject* body = Part("Body", visual->transform());
  // Same shape as the hull's collider but switched off, so that the hull alone collides while the
  // tank lives. The wreck tests expect it to be enabled at death.
  auto* bodyShape = body->AddComponent<PolygonCollider2D>();
  bodyShape->SetPoints(Box(2.4f, 0.8f));
  bodyShape->SetEnabled(false);
  Part("Decal", body->transform());
  GameObject* holder = Part("Joint Holder", body->transform());
  // The joint connects to nothing. It is there to mark a body child that holds a joint, which the
  // wreck removes at once while its sibling Decal fades.
  holder->AddComponent<WheelJoint2D>();
  if (parts.tower) {
    GameObject* tower = Part("Tower", visual->transform());
    // The hull's top is at 0.4 and the turret shape reaches 0.2 below its centre, so at 0.6 it
    // rests exactly on the hull.
    tower->transform()->SetLocalPosition({0, 0.6f, 0});
    auto* towerShape = tower->AddComponent<PolygonCollider2D>();
    towerShape->SetPoints(Box(1.0f, 0.4f));
    towerShape->SetEnabled(false);
    // Gun is a child of the turret and Barrel a grandchild, so that both depths are covered; Gun
    // Mount is the child without a picture.
    GameObject* gun = Part("Gun", tower->transform());
    Part("Barrel", gun->transform());
    Part("Gun Mount", tower->transform(), false);
  }

  auto* movement = root->AddComponent<PlayerTankMovement>();
  movement->healthBar = bar;
  root->AddComponent<PlayerGunController>();
  if (parts.wheels) {
    GameObject* wheels = GameObject::Create("Wheels", visual->transform());
    // The first two positions get driven wheel joints, the third, in the middle, the hinge. The
    // loop below tells them apart by index, so the order counts.
    const float xs[3] = {-0.8f, 0.8f, 0};
    for (int i = 0; i < 3; ++i) {
      // Made without the standard picture because the wheel needs one of its own size: 0.8 * 100 =
      // 80 pixels.
      GameObject* wheel = Part("Wheel", wheels->transform(), false);
      wheel->SetTag(Tags::PLAYER);
      wheel->transform()->SetLocalPosition({xs[i], -0.5f, 0});
      wheel->AddComponent<SpriteRenderer>()->sprite = Picture(WHEEL_SIZE * 100);
      auto* rb = wheel->AddComponent<Rigidbody2D>();
      rb->SetMass(1);
      wheel->AddComponent<CircleCollider2D>()->SetRadius(WHEEL_SIZE / 2);
      if (i < 2) {
        // The joints sit on the root and reach the wheel through connectedBody. Visual and Wheels
        // are not offset, so the wheel's local position also serves as the anchor in the hull's
        // space.
        auto* joint = root->AddComponent<WheelJoint2D>();
        joint->connectedBody = rb;
        joint->anchor = {xs[i], -0.5f};
        movement->wheels.push_back(joint);
      } else {
        auto* hinge = root->AddComponent<HingeJoint2D>();
        hinge->connectedBody = rb;
        hinge->anchor = {xs[i], -0.5f};
        movement->hingeWheels.push_back(hinge);
      }
      // The first wheel's body stands for the wheels; on a tank built without wheels this field is
      // not set here.
      if (i == 0) movement->wheelBody = rb;
    }
  }
  GameObject* track = GameObject::Create("Track", root->transform());
  movement->trackLines.push_back(track->AddComponent<LineRenderer>());
  movement->backDust =
      GameObject::Create("Back Dust", root->transform())->AddComponent<ParticleSystem>();
  movement->frontDust =
      GameObject::Create("Front Dust", root->transform())->AddComponent<ParticleSystem>();
  movement->smoke = GameObject::Create("Smoke", root->transform())->AddComponent<ParticleSystem>();
  GameObject* engine = GameObject::Create("Engine", root->transform());
  movement->audioSourceEngineIdle = engine->AddComponent<AudioSource>();
  movement->audioSourceEngineMove = engine->AddComponent<AudioSource>();
  Engine::Get().EndConstruction();
  return root;
}

struct BattleOptions {
  TankParts parts;
  /// Builds the interface with the coin layer, the counter and the coin template.
  bool coins = true;
};

/// The catalogues and the player record of the small battle.
struct Battle {
  // The manager points at these three objects rather than owning copies, so changes a test makes
  // to them after construction are what the manager sees.
  Tank_Data tanks;
  Enemy_Database enemies;
  Game_Database game;
  GameManagerCS* manager = nullptr;

  /// Enemy entries by index: coins 10, 3, 12, 100, 0 (experience 7 each).
  static Enemy_Database Enemies() {
    // The coin amounts differ, so the name made from them, such as "Enemy 10", is unique. The last
    // entry covers an enemy worth no coins.
    Enemy_Database db;
    for (int coins : {10, 3, 12, 100, 0}) {
      EnemyCharacteristic e;
      e.name = "Enemy " + std::to_string(coins);
      e.coins = coins;
      e.experience = 7;
      db.enemyTanks.push_back(e);
    }
    return db;
  }

  // Stays null when the battle is built without coins.
  RectTransform* coinLayer = nullptr;

  explicit Battle(BattleOptions options = {}) {
    // The template below can run long after this constructor has returned, so its lambda captures
    // this copy by value instead of referring to options.
    TankParts parts = options.parts;
    // Has to come before the NameToLayer calls, both here and in BuildTank, which look the layers
    // up by name.
    RegisterBattleLayers();
    Templates::Register(TANK_TEMPLATE, [parts] { return BuildTank(parts); });

    TankDataItem item;
    item.name = "Drive Test Tank";
    item.tankTemplate = TANK_TEMPLATE;
    item.moveTorque = MOVE_TORQUE;
    // One engine and one armour entry are added, both at index 0, which is the index that
    // unlockEngine and unlockArmor select further down.
    item.tankEngineItems.push_back(TankEngineItem{});
    item.tankEngineItems[0].maxSpeed = ENGINE_SPEED;
    item.tankEngineItems[0].timeAccel = TIME_ACCEL;
    item.tankEngineItems[0].timeDecel = TIME_DECEL;
    item.tankArmorItems.push_back(TankArmorItem{});
    item.tankArmorItems[0].health = MAX_HEALTH;
    tanks.tankDataItems.push_back(item);
    enemies = Enemies();
    // Starts from the record's own asset and then narrows it to a single tank, matching the one
    // entry in tanks.
    game = RecordAssets::Game();
    game.selectedTank = 0;
    game.tankItems.resize(1);
    game.tankItems[0].unlockEngine = 0;
    game.tankItems[0].unlockArmor = 0;
    game.coins = 1000;

    // Solid ground with its top at y = 0, and the ground line the battle asks about: 21 points
    // from x = -50 to 50, five apart, along that top.
    GameObject* ground = GameObject::Create("Ground");
    ground->layer = LayerMask::NameToLayer(BattleLayers::GROUND);
    // The box is 2 high, so a centre at y = -1 puts its top at 0.
    ground->transform()->SetLocalPosition({0, -1, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({400, 2});
    GameObject* line = GameObject::Create("Ground Line");
    auto* edge = line->AddComponent<EdgeCollider2D>();
    // As a trigger the line carries nothing; the box above does that, and the line only answers
    // questions about the ground.
    edge->isTrigger = true;
    std::vector<Vector2> points;
    for (int i = 0; i <= 20; ++i) points.push_back({-50.0f + 5.0f * i, 0});
    edge->SetPoints(std::move(points));
    // This pointer is static, so the Battle constructed last decides which ground line is used.
    GroundCopy::groundCollider = edge;

    Engine::Get().BeginConstruction();
    if (options.coins) {
      Templates::Register(COIN_TEMPLATE, [] {
        GameObject* coin = GameObject::Create("Coin");
        coin->AddComponent<RectTransform>();
        return coin;
      });
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<RectTransform>();
      canvas->AddComponent<Canvas>();
      GameObject* layer = GameObject::Create("Coin Layer", canvas->transform());
      coinLayer = layer->AddComponent<RectTransform>();
      GameObject* counter = GameObject::Create("Counter", layer->transform());
      counter->AddComponent<RectTransform>()->anchoredPosition = {COUNTER.x, COUNTER.y};
    }
    Templates::Register(FENCE_TEMPLATE, [] { return GameObject::Create("Fence"); });
    GameObject* go = GameObject::Create("Game Manager");
    manager = go->AddComponent<GameManagerCS>();
    manager->Game_DB = &game;
    manager->Tank_DB = &tanks;
    manager->Enemy_DB = &enemies;
    manager->fencingTemplate = Templates::Find(FENCE_TEMPLATE);
    if (options.coins) {
      // Both canvas fields get the coin layer, which keeps coins and counter in the same local
      // space.
      manager->canvas = coinLayer;
      manager->canvas_2 = coinLayer;
      manager->animatedCoinTemplate = Templates::Find(COIN_TEMPLATE);
      // Find returns a Transform, hence the cast. It gives null rather than failing if the
      // counter's name here and at its creation no longer agree.
      manager->animatedCoinTarget = dynamic_cast<RectTransform*>(coinLayer->Find("Counter"));
    }
    Engine::Get().EndConstruction();
  }

  // Null as long as the manager has no selected tank, and movement() passes that on as null
  // instead of dereferencing it.
  GameObject* tank() const { return manager->selectedTank.get(); }
  PlayerTankMovement* movement() const {
    return tank() ? tank()->GetComponent<PlayerTankMovement>() : nullptr;
  }
};

}  // namespace drive_fixture
