#pragma once
// Long-lived holders (game state, audio, adverts, the camera shaker...) exist once. Every scene
// may bring its own copy so that any scene can be started on its own; the first copy stays and
// later ones remove themselves at once.

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

/// Call from Awake. When `slot` holds another live instance, the newcomer's object is destroyed
/// at once (its handles read as empty from now on) and false comes back. Otherwise `slot` takes
/// `self`, the object survives scene loads when `keepAcrossLoads` is set, and true comes back.
template <class T>
bool ClaimSingleInstance(Ref<T>& slot, T* self, bool keepAcrossLoads = true) {
  if (slot && slot.get() != self) {
    Engine::Get().DestroyImmediate(self->gameObject());
    return false;
  }
  slot = self;
  if (keepAcrossLoads) Engine::Get().DontDestroyOnLoad(self->gameObject());
  return true;
}
