#pragma once
// LocalizeText: keeps the localised texts on its object that insert one of two shared numbers
// up to date: the player level at which a tank opens ({playerLevel}) and the number of the
// level being played ({level}). Whoever changes one of the numbers raises OnSmartTextChanged;
// every enabled LocalizeText then writes its texts again. A language change writes them too.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class LocalizedLabel;

class LocalizeText : public Component {
 public:
  /// The player level at which a tank opens (set by the tank roster).
  static inline int playerLevel = 0;
  /// The number of the level being played (set by the battle's opening).
  static inline int level = 0;
  /// Raised after playerLevel or level was set.
  static inline Event<> OnSmartTextChanged;

  /// Sets the value and raises OnSmartTextChanged.
  static void SetPlayerLevel(int value);
  static void SetLevel(int value);

  /// The texts on this object that insert playerLevel and level (either may be absent).
  Ref<LocalizedLabel> LocalizePlayerLevel;
  Ref<LocalizedLabel> LocalizeLevel;

  /// Writes both texts with the current values.
  void UpdateSmartString();

  void OnEnable() override;
  void OnDisable() override;
};
