#pragma once
// A small battlefield for the spawner and booster tests: a flat ground line tagged "Platform"
// from x = -50 to 150 with its top at y = 0, the main camera over the origin, a battle
// controller that is only a holder of counters (it never starts), enemy tanks with a hull body,
// and the booster templates.

#include <string>
#include <vector>

#include "battle/enemy_tank_controller.h"
#include "battle/game_manager_cs.h"
#include "battle/player_tank_movement.h"
#include "battle/world/battle_layers.h"
#include "battle/world/ground_copy.h"
#include "battle/world/tags.h"
#include "content/booster_objects.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sorting_group.h"
#include "state/enemy_database.h"
#include "support/test_game.h"

namespace booster_fixture {

inline constexpr const char* ENEMY_TEMPLATE = "test/booster-enemy";
inline constexpr float GROUND_START = -50;
inline constexpr float GROUND_STEP = 5;
inline constexpr int GROUND_POINTS = 41;  // up to x = 150
/// The terrain's end position: 30 before the seventh-last point (x = 120).
inline constexpr float END_X = 90;
inline constexpr float ENEMY_HEALTH = 1000;

/// An enemy tank: a 1 x 1 hull tagged "Enemy Main" resting on the ground, its first child a
/// sorting group.
inline GameObject* BuildEnemy() {
  GameObject* root = GameObject::Create("Test Enemy");
  root->SetTag(Tags::ENEMY_MAIN);
  root->layer = LayerMask::NameToLayer(BattleLayers::ENEMY);
  auto* rb = root->AddComponent<Rigidbody2D>();
  rb->SetMass(50);
  rb->SetFreezeRotation(true);
  root->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  GameObject::Create("Visual", root->transform())->AddComponent<SortingGroup>();
  auto* enemy = root->AddComponent<EnemyTankController>();
  enemy->maxHealth = ENEMY_HEALTH;
  enemy->health = ENEMY_HEALTH;
  return root;
}

struct Field {
  Enemy_Database enemies;
  GameManagerCS* manager = nullptr;
  Camera* camera = nullptr;
  EdgeCollider2D* ground = nullptr;

  explicit Field(int enemyTypes = 7) {
    RegisterBoosterObjects();
    Templates::Register(ENEMY_TEMPLATE, BuildEnemy);
    for (int i = 0; i < enemyTypes; ++i) {
      EnemyCharacteristic e;
      e.name = "Enemy " + std::to_string(i);
      e.enemyTemplate = ENEMY_TEMPLATE;
      enemies.enemyTanks.push_back(e);
    }

    GameObject* line = GameObject::Create("Ground");
    line->SetTag(Tags::PLATFORM);
    line->layer = LayerMask::NameToLayer(BattleLayers::GROUND);
    ground = line->AddComponent<EdgeCollider2D>();
    std::vector<Vector2> points;
    for (int i = 0; i < GROUND_POINTS; ++i)
      points.push_back({GROUND_START + GROUND_STEP * static_cast<float>(i), 0});
    ground->SetPoints(std::move(points));
    GroundCopy::groundCollider = ground;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag(Camera::MAIN_CAMERA_TAG);
    cam->transform()->SetLocalPosition({0, 0, -20});
    camera = cam->AddComponent<Camera>();

    // Inactive, so it never starts a battle of its own: the tests read and set its counters.
    GameObject* holder = GameObject::Create("Battle Controller");
    holder->SetActive(false);
    manager = holder->AddComponent<GameManagerCS>();
    GameManagerCS::Instance = manager;
  }
  ~Field() { GameManagerCS::Instance.reset(); }
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  void MoveCamera(float x) { camera->transform()->SetLocalPosition({x, 0, -20}); }

  /// A stand-in for the player's tank: a 2 x 1 hull tagged "Player Main" whose driving part
  /// only keeps health (it never starts).
  GameObject* PlayerTank(Vector2 at, float maxHealth, float health) {
    GameObject* root = GameObject::Create("Test Player");
    root->SetTag("Player Main");
    root->layer = LayerMask::NameToLayer(BattleLayers::PLAYER);
    root->transform()->SetPosition(at);
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->SetMass(50);
    rb->SetFreezeRotation(true);
    root->AddComponent<BoxCollider2D>()->SetSize({2, 1});
    auto* movement = root->AddComponent<PlayerTankMovement>();
    movement->SetEnabled(false);
    movement->maxHealth = maxHealth;
    movement->health = health;
    manager->selectedTank = root;
    return root;
  }
};

/// Objects anywhere in the scene carrying T.
template <class T>
std::vector<T*> All() {
  std::vector<T*> out;
  for (auto& r : Engine::Get().roots())
    for (T* t : r->GetComponentsInChildren<T>()) out.push_back(t);
  return out;
}

}  // namespace booster_fixture
