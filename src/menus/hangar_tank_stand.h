#pragma once
// HangarTankStand: the selected tank standing on the garage floor, the same tank the battle
// builds, idling. When the roster selects another tank, that one takes its place.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Game_Database;
class GameObject;
class LocalizedLabel;

class HangarTankStand : public Component {
 public:
  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// Builds the tank of a catalogue index standing on the floor; null when it cannot.
  std::function<GameObject*(int)> buildTank;
  /// The tank on the floor and its catalogue index (-1: none).
  Ref<GameObject> tank;
  int shownTank = -1;
  /// The label that names the tank on the floor (may be empty).
  Ref<LocalizedLabel> tankName;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  /// Puts the selected tank on the floor unless it stands there already.
  void Show();
};
