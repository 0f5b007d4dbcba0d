#pragma once
// Fades one wreck part: fully visible for 2.5 s, then alpha falls by 0.4 per second.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class SpriteRenderer;

class FadeDiedTankParts : public Component {
 public:
  /// Seconds a part stays fully visible after its wreck breaks apart.
  static constexpr float VISIBLE_SECONDS = 2.5f;
  /// Alpha lost per second once the part fades.
  static constexpr float FADE_PER_SECOND = 0.4f;

  /// The colour of the part's sprite, remembered at start; its alpha is the fade.
  Color colorDiedTankPart;
  /// The sprite renderer on the part's own object (empty: nothing to fade).
  Ref<SpriteRenderer> pictureDiedTankPart;
  /// Seconds left before the fade begins.
  float fadeTimer = VISIBLE_SECONDS;

  void Start() override;
  void Update() override;
};
