#pragma once
// Several battles in a row in one process (the soak's memory check): when a battle is over,
// the next one is loaded.
//
// A battle is over when GameManagerCS raises OnEndGame (won, or the player's tank destroyed),
// when the player's tank is found dead, or when it runs past its cap of game time (an arcade
// battle never ends by itself while the player lives). END_DELAY game seconds later the next
// battle scene, drawn with Random among every story and arcade scene, is loaded; the player's
// records and the kept managers carry over as between two battles of the real game. After the
// last battle the engine is asked to quit. Every battle start is logged with its number, its
// scene and the resident memory.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

/// count battles in a row (0 or 1: off); the scenes after the first are picked with seed.
void EnableBattleSeries(int count, uint64_t seed);

/// The series driver; lives on a kept object while a series runs.
class BattleSeries : public Component {
 public:
  static inline Ref<BattleSeries> Instance;

  /// Game seconds from the end of a battle to the load of the next (the end panel shows at 1.5).
  static constexpr float END_DELAY = 3;
  /// An arcade battle is ended after this many game seconds.
  static constexpr float ARCADE_CAP = 120;
  /// A story battle that drags on (a stuck tank) is ended after this many game seconds.
  static constexpr float STORY_CAP = 600;
  /// Game seconds spent on a scene that is not a battle (a menu) before a battle is loaded.
  static constexpr float IDLE_DELAY = 2;

  /// Battles to play in all, the first one included.
  int battleCount = 0;
  /// Battle scenes started so far.
  int battlesStarted = 0;
  /// The battle being played ("" on other scenes).
  std::string currentBattle;
  /// Game seconds since the current scene was loaded.
  float sceneSeconds = 0;
  /// Game seconds since the current battle ended; negative while it goes on.
  float endedSeconds = -1;
  /// A load of the next scene has been asked for.
  bool leaving = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Every story and arcade battle scene, story first, in location order.
  static const std::vector<std::string>& Scenes();
  static bool IsBattleScene(const std::string& name);
  static bool IsArcadeScene(const std::string& name);

  void SceneLoaded(const std::string& name);
  /// Marks the current battle over (the first call counts); reason goes to the log.
  void EndBattle(const char* reason);

 private:
  void BattleEndEvent() { EndBattle("ended"); }
  /// Loads the next battle, or asks the engine to quit after the last one.
  void Next();
};
