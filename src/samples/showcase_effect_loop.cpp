#include "samples/showcase_effect_loop.h"

#include "content/effects.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"

void ShowcaseEffectLoop::Update() {
  if (effects.empty()) return;
  timer_ -= Time::deltaTime;
  if (timer_ > 0) return;
  timer_ = interval;
  size_t i = next_ % effects.size();
  ++next_;
  const std::string& name = effects[i];
  if (!Templates::Exists(name)) return;
  Vector2 at = origin + step * static_cast<float>(i);
  // The ground hit comes turned as a shell makes it; the tank explosion as a wreck makes it.
  float turn = name == Effects::GROUND_HIT ? 90.0f : 0.0f;
  GameObject* go = Instantiate(name, Vector3{at.x, at.y, 0}, turn);
  if (go && name == Effects::TANK_EXPLOSION)
    go->transform()->SetLocalEulerAngles(
        {270, go->transform()->localEulerAngles().y, go->transform()->localRotationZ()});
}
