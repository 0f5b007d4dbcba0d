#pragma once
// The hangar's tank roster as the player sees it: the selected tank's name, the strip of tank
// cards between the Previous and Next arrows, and the purchase panel under it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class GameObject;
class RectTransform;
class ScrollTanks;
struct TankArt;

/// Keeps the cards looking right: the card in the centre of the strip stands out, and each
/// card's badge shows its tank's state (padlock closed, coin open, check owned).
class TankRosterCards : public Component {
 public:
  struct Card {
    Ref<RectTransform> frame;
    Ref<GameObject> glow;
    Ref<GameObject> locked, forSale, owned;
  };
  Ref<ScrollTanks> roster;
  std::vector<Card> cards;
  /// The card in the centre now.
  int centred = -1;

  /// Badges from the player record.
  void RefreshBadges();
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
};

/// A side view of a tank from its art set, fitted into parent's rectangle of this size.
void BuildTankIcon(RectTransform* parent, const TankArt& art, float width, float height);

/// Builds the roster into the hangar's interface root (1920 x 1080 reference canvas).
void BuildTankRoster(RectTransform* root);
