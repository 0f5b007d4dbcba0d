/*
 * Breaks a dead tank into loose parts in one call and removes it later. Died is the entry: it sets
 * off the explosion, moves the root to the wreck layer, then hands the wheels, tower and body to
 * their own methods, which fade them, change their layer and push them with random impulses. The
 * joints go last, and a routine then counts down to the removal. The parts stay children of the
 * root throughout, so removing the root takes them along.
 */
#include "battle/destroy_tank.h"

#include "battle/fade_died_tank_parts.h"
#include "battle/world/battle_layers.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "sound/game_assets.h"
#include "sound/sound_manager.h"

namespace {

// Lifetime given to an explosion in which no particle system is found.
constexpr float EXPLOSION_FALLBACK_SECONDS = 3;

void AddFade(GameObject* go) {
  // Calls for one object may repeat, and it still gets a single fade.
  if (!go->GetComponent<FadeDiedTankParts>()) go->AddComponent<FadeDiedTankParts>();
}

void EnableCollider(GameObject* go) {
  if (auto* collider = go->GetComponent<PolygonCollider2D>()) collider->SetEnabled(true);
}

// Gives a loose part its own body and throws it; the draws go force x, force y, then turn.
void Throw(GameObject* go, std::initializer_list<float> xs, std::initializer_list<float> ys) {
  auto* rb = go->GetComponent<Rigidbody2D>();
  // A part that already has a body keeps it and only gets the push.
  if (!rb) rb = go->AddComponent<Rigidbody2D>();
  float x = DestroyTank::ChooseRandom(xs);
  float y = DestroyTank::ChooseRandom(ys);
  rb->AddForce({x, y}, ForceMode2D::Impulse);
  // The turn is -1 or 1, never 0, so a thrown part always gets some spin.
  rb->AddTorque(DestroyTank::ChooseRandom({-1, 1}), ForceMode2D::Impulse);
}

}  // namespace

void DestroyTank::Awake() {
  rb2D = GetComponent<Rigidbody2D>();
}

float DestroyTank::ChooseRandom(std::initializer_list<float> num) {
  // Returns before drawing, so an empty list leaves the random sequence where it was.
  if (num.size() == 0) return 0;
  return num.begin()[Random::RangeExclusive(0, static_cast<int>(num.size()))];
}

void DestroyTank::Died(const std::string& /*tankName*/, Vector3 position,
                       const std::vector<Ref<WheelJoint2D>>& wheels,
                       const std::vector<Ref<HingeJoint2D>>& hingeWheels) {
  // A second report of the same death must not throw the parts or start the removal again.
  if (died_) return;
  died_ = true;
  GameObject* root = gameObject();

  SoundManager::PlaySound(SoundManager::Sound::tankExplosion, 1, position);
  if (GameAssets* assets = GameAssets::Instance.get(); assets && assets->tankExplosion) {
    GameObject* boom = Instantiate(assets->tankExplosion, position, 0);
    // The effect is authored firing along its z axis: turned by 270 about x it fires upward.
    boom->transform()->SetLocalEulerAngles(
        {270, boom->transform()->localEulerAngles().y, boom->transform()->localRotationZ()});
    auto* particles = boom->GetComponentInChildren<ParticleSystem>(true);
    ::Destroy(boom, particles ? particles->duration : EXPLOSION_FALLBACK_SECONDS);
  }

  int wreckLayer = LayerMask::NameToLayer(BattleLayers::DESTROY_TANKS);
  if (wreckLayer < 0) {
    Log::Warning("DestroyTank: layer \"", BattleLayers::DESTROY_TANKS, "\" is not registered");
    // Without the wreck layer the parts take the root's present layer, since a negative index
    // names none.
    wreckLayer = root->layer;
  }
  root->layer = wreckLayer;
  // Untagged takes the wreck out of the shells' hit rules.
  root->SetTag(GameObject::UNTAGGED);
  if (auto* hull = root->GetComponent<PolygonCollider2D>()) ::Destroy(hull);
  Transform* t = transform();
  if (t->childCount() > 1) ::Destroy(t->GetChild(1)->gameObject());

  if (t->childCount() > 0) {
    Transform* parts = t->GetChild(0);
    for (int i = 0; i < parts->childCount(); ++i) {
      Transform* part = parts->GetChild(i);
      // Names are compared exactly, so a part spelled differently stays on the wreck untouched.
      const std::string& name = part->gameObject()->name;
      if (name == "Destroy Objects") ::Destroy(part->gameObject());
      if (name == "Wheels") ThrowWheels(part, wreckLayer);
      if (name == "Tower") ThrowTower(part, wreckLayer);
      if (name == "Body") ThrowBody(part, wreckLayer);
    }
  } else {
    Log::Warning("DestroyTank: ", root->name, " has no visual parts");
  }

  // Freed from the hull, the wheels roll away on their own.
  for (const auto& joint : hingeWheels)
    if (joint) ::Destroy(joint.get());
  for (const auto& joint : wheels)
    if (joint) ::Destroy(joint.get());

  StartRoutine(Destroy());
}

void DestroyTank::ThrowWheels(Transform* wheels, int layer) {
  for (int i = 0; i < wheels->childCount(); ++i) {
    GameObject* wheel = wheels->GetChild(i)->gameObject();
    wheel->SetTag(GameObject::UNTAGGED);
    AddFade(wheel);
    wheel->layer = layer;
    auto* rb = wheel->GetComponent<Rigidbody2D>();
    // Unlike Throw, this adds no body: a wheel without one gets its fade but no push.
    if (!rb) continue;
    rb->SetAngularDrag(1);
    // Both ends count, so x may be 0 and a wheel can be pushed straight up; y is at least 3,
    // always upward.
    int x = Random::RangeInclusive(-2, 2);
    int y = Random::RangeInclusive(3, 6);
    rb->AddForce({static_cast<float>(x), static_cast<float>(y)}, ForceMode2D::Impulse);
    rb->AddTorque(static_cast<float>(Random::RangeInclusive(-4, 4)), ForceMode2D::Impulse);
  }
}

void DestroyTank::ThrowTower(Transform* tower, int layer) {
  GameObject* go = tower->gameObject();
  AddFade(go);
  go->layer = layer;
  EnableCollider(go);
  // Never straight up: the turret always tumbles off to one side.
  Throw(go, {-4, -2, 2, 4}, {5, 7, 9});
  // The fade reaches two levels below the turret and skips objects without a sprite; anything
  // deeper gets none here.
  for (int i = 0; i < tower->childCount(); ++i) {
    Transform* child = tower->GetChild(i);
    if (child->gameObject()->GetComponent<SpriteRenderer>()) AddFade(child->gameObject());
    for (int j = 0; j < child->childCount(); ++j) {
      GameObject* grandchild = child->GetChild(j)->gameObject();
      if (grandchild->GetComponent<SpriteRenderer>()) AddFade(grandchild);
    }
  }
}

void DestroyTank::ThrowBody(Transform* body, int layer) {
  GameObject* go = body->gameObject();
  AddFade(go);
  go->layer = layer;
  EnableCollider(go);
  Throw(go, {-2, 2}, {6, 8, 10});
  for (int i = 0; i < body->childCount(); ++i) {
    Transform* child = body->GetChild(i);
    GameObject* cgo = child->gameObject();
    // Children and grandchildren get the fade whether or not they hold a sprite, unlike those of
    // the turret.
    AddFade(cgo);
    // A joint holder would keep a wheel tied to the flying shell.
    if (cgo->GetComponent<HingeJoint2D>() || cgo->GetComponent<WheelJoint2D>()) ::Destroy(cgo);
    for (int j = 0; j < child->childCount(); ++j) AddFade(child->GetChild(j)->gameObject());
  }
}

// Inside the class a plain Destroy means this routine, which is why removals here are written
// ::Destroy.
Routine DestroyTank::Destroy() {
  co_await WaitForSeconds(WRECK_SECONDS);
  ::Destroy(gameObject());
}
