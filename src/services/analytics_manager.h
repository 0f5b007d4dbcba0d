#pragma once
// The one place the game reports play progress from. Level reports only write the level's name
// ("Desert 3") to the developer log; the analytics client gathers the rest by itself once started.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class AnalyticsManager : public Component {
 public:
  static inline Ref<AnalyticsManager> instance;

  void Awake() override;
  void Start() override;

  /// A story level was started, continued to or restarted.
  void SendToAppmetricaLevelStart();
  /// A story level was completed.
  void SendToAppmetricaLevelFinish();
  /// The player was defeated.
  void SendToAppmetricaLevelFail();

  /// "<location> <level>" of the current selection.
  static std::string CurrentLevelName();
};
