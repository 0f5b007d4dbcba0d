/*
 * Throws three tank bodies, one after another, at a single fence built from its template, and
 * checks that none ends up past it. The ground and the fence stay for the whole test, while each
 * tank is made, run for two seconds and destroyed. The battle layers are registered first, since
 * objects are put on them by name.
 */
#include <gtest/gtest.h>

#include "battle/world/battle_layers.h"
#include "content/fence.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_game.h"

TEST(Fence, StopsATankDrivingIntoItAndALeapOverIt) {
  TestGame game;
  RegisterBattleLayers();
  const Template* fence = Templates::Find(Fence::TEMPLATE);
  ASSERT_NE(fence, nullptr);

  GameObject* ground = GameObject::Create("Ground");
  ground->layer = LayerMask::NameToLayer("Ground");
  ground->AddComponent<EdgeCollider2D>()->SetPoints({{-30, 0}, {30, 0}});
  // Stood where a battle puts it: 0.45 above the ground line.
  GameObject* barrier = Instantiate(fence, {0, 0.45f, 0}, 0);
  ASSERT_NE(barrier, nullptr);
  EXPECT_EQ(barrier->GetComponentsInChildren<SpriteRenderer>().size(), 2u);
  EXPECT_NE(barrier->GetComponent<BoxCollider2D>(), nullptr);

  struct Case {
    const char* layer;
    Vector2 velocity;  // towards the fence from the right
  };
  for (Case c : {Case{"Player", {-6, 0}}, Case{"Enemy", {-6, 0}}, Case{"Player", {-8, 6}}}) {
    SCOPED_TRACE(c.layer);
    GameObject* tank = GameObject::Create("Tank");
    tank->layer = LayerMask::NameToLayer(c.layer);
    tank->transform()->SetPosition({4, 0.6f, 0});
    auto* body = tank->AddComponent<Rigidbody2D>();
    tank->AddComponent<BoxCollider2D>()->SetSize({2, 1});
    game.RunFrames(1);
    body->SetVelocity(c.velocity);
    // At 6 units a second, a tank starting at x = 4 could reach -8 in this time, so one that got
    // through would be far left of the limit.
    game.RunSeconds(2);
    // Half the tank (1) plus half the fence's collider.
    EXPECT_GT(tank->transform()->position().x, 1 + Fence::COLLIDER_WIDTH / 2 - 0.05f);
    // The next tank starts at the same spot, so this one has to be gone by then.
    Engine::Get().DestroyImmediate(tank);
  }
}
