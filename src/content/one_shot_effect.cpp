#include "content/one_shot_effect.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"

void OneShotEffect::Update() {
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (ps->isPlaying()) return;
  Destroy(gameObject());
}
