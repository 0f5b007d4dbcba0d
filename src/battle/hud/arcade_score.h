#pragma once
// The arcade battle's score on the HUD: the enemies destroyed (the number the leaderboard gets
// at the end) and the wave, the step of enemy strength the kills have reached. Both are read
// each frame and written only when they change.

#include "platform/core/component.h"
#include "platform/core/object.h"

class EnemyArcadeSpawner;
class GameManagerCS;
class Text;

class ArcadeScore : public Component {
 public:
  Ref<Text> textKills;
  Ref<Text> textWave;
  /// The battle's controller (the live one when not set) and its arcade spawner (wave 1
  /// without one).
  Ref<GameManagerCS> manager;
  Ref<EnemyArcadeSpawner> spawner;

  void Update() override;

 private:
  int shownKills_ = -1;
  int shownWave_ = -1;
};
