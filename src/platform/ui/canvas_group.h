#pragma once
// Fades and locks a whole branch of the interface: alpha multiplies every graphic below,
// interactable false makes every selectable below inert, blocksRaycasts false lets the pointer
// through to whatever lies under the branch.

#include "platform/core/component.h"

class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  /// 0..1.
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Groups above this one do not affect the branch.
  bool ignoreParentGroups = false;

  /// Product of the alphas of the enabled groups on go and its ancestors.
  static float EffectiveAlpha(const class GameObject* go);
  static bool AllowsInteraction(const class GameObject* go);
};
