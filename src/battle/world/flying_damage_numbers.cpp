/*
 * Creates a damage number from a template, then runs its short life frame by frame. Create stores
 * the amount on the new object, and Start turns it into text, so the amount must be in place
 * before Start runs. Awake picks the drift direction and copies the text colour. Update then
 * moves, fades and shrinks the object until its alpha drops below zero, when it destroys itself.
 */
#include "battle/world/flying_damage_numbers.h"

#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text_mesh_renderer.h"
#include "sound/game_assets.h"

namespace {

/// A float as the game prints amounts: shortest form, no trailing zeros ("25", "12.5").
std::string AmountText(float amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}

}  // namespace

FlyingDamageNumbers* FlyingDamageNumbers::Create(Vector3 position, float damageAmount) {
  GameAssets* assets = GameAssets::Instance.get();
  const Template* tpl = assets ? assets->damageNumbers : nullptr;
  if (!tpl && Templates::Exists("battle/damage_number"))
    tpl = Templates::Find("battle/damage_number");
  if (!tpl) {
    Log::Warning("FlyingDamageNumbers: no damage number template");
    return nullptr;
  }
  GameObject* go = Instantiate(tpl, position, 0);
  if (!go) return nullptr;
  auto* number = go->GetComponent<FlyingDamageNumbers>();
  if (!number) {
    Log::Warning("FlyingDamageNumbers: the damage number template has no FlyingDamageNumbers");
    Destroy(go);
    return nullptr;
  }
  number->amount = damageAmount;
  return number;
}

void FlyingDamageNumbers::Awake() {
  // x may lean either way but y stays positive, so at speed 3 the number rises 1.5 to 2.4 units
  // per second.
  randomVector = Vector2{Random::Float(-0.5f, 0.6f), Random::Float(0.5f, 0.8f)};
  damageText = GetComponent<TextMeshRenderer>();
  if (damageText) damageTextColor = damageText->color;
  disappearTimer = DISAPPEAR_TIMER_MAX;
}

void FlyingDamageNumbers::Start() {
  if (damageText) damageText->text = "-" + AmountText(amount);
}

void FlyingDamageNumbers::Update() {
  float dt = Time::deltaTime;
  Transform* t = transform();
  t->SetPosition(t->position() + Vector3{randomVector.x, randomVector.y, 0} * (moveSpeed * dt));
  disappearTimer -= dt;
  // From full alpha, losing 4 per second takes 0.25 s, so the number lives about 0.95 s.
  if (disappearTimer < 0) {
    damageTextColor.a -= 4 * dt;
    if (damageText) damageText->color = damageTextColor;
    moveSpeed -= 4 * dt;
  }
  // Shrinking starts at 0.35 s left, before the fade.
  if (disappearTimer < DISAPPEAR_TIMER_MAX * 0.5f) {
    Vector3 s = t->localScale();
    float d = decreaseScaleAmount * dt;
    t->SetLocalScale(Vector3{s.x - d, s.y - d, s.z - d});
  }
  if (damageTextColor.a < 0) Destroy(gameObject());
}
