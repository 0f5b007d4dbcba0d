/*
 * Animates the bubble through its own transform scale and the alpha of its first picture. Awake
 * works out the amounts per step and starts the growing routine; DecreaseShieldScale stops that
 * one and starts the shrinking routine, which ends by destroying the object. Both step the same
 * scale and color.a, so they must not run together.
 */
#include "battle/hud/shield.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"

namespace {

SpriteRenderer* PictureOf(const Ref<Transform>& t) {
  return t ? t->GetComponent<SpriteRenderer>() : nullptr;
}

}  // namespace

void Shield::Awake() {
  if (SpriteRenderer* first = PictureOf(firstImage)) color = first->color;
  color.a = 0;
  // The shield sits under a child of the tank's root: undo the root's scale.
  Transform* parent = transform()->parent();
  Transform* root = parent && parent->parent() ? parent->parent() : parent;
  float rootScale = root ? root->localScale().x : 1;
  // A root scale of 0.5 gives 2, so the product is 1 again; zero or a negative root scale falls
  // back to 1.
  scale = rootScale > 0 ? 100 / (100 * rootScale) : 1;
  transform()->SetLocalScale(Vector3::zero());
  differenceScale = scale / devider;
  differenceColor = 1 / devider;
  ApplyColor();
  grow_ = StartRoutine(IncreaseShieldScale());
}

void Shield::Update() {
  if (firstImage) firstImage->Rotate(FIRST_SPIN * Time::deltaTime);
  if (secondImage) secondImage->Rotate(SECOND_SPIN * Time::deltaTime);
}

void Shield::DecreaseShieldScale() {
  if (shrinking_) return;
  shrinking_ = true;
  // A booster that ends while the shield is still growing shrinks it from where it got to.
  StopRoutine(grow_);
  StartRoutine(ShrinkShield());
}

void Shield::ApplyColor() {
  if (SpriteRenderer* first = PictureOf(firstImage)) first->color = color;
}

Routine Shield::IncreaseShieldScale() {
  for (int i = 0; i < devider; ++i) {
    transform()->SetLocalScale(transform()->localScale() +
                               Vector3{differenceScale, differenceScale, differenceScale});
    color.a = std::min(1.0f, color.a + differenceColor);
    ApplyColor();
    co_await WaitForSeconds(GROW_SECONDS / devider);
  }
}

Routine Shield::ShrinkShield() {
  for (int i = 0; i < devider; ++i) {
    // The clamp matters when growth was cut short: after three of seven steps the size is used up
    // in about three passes and stays at 0 for the rest.
    float s = std::max(0.0f, transform()->localScale().x - differenceScale);
    transform()->SetLocalScale(Vector3{s, s, s});
    color.a = std::max(0.0f, color.a - differenceColor);
    ApplyColor();
    co_await WaitForSeconds(SHRINK_SECONDS / devider);
  }
  Destroy(gameObject());
}
