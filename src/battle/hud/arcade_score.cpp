/*
 * Copies the kill count and wave number into the HUD texts.
 */
#include "battle/hud/arcade_score.h"

#include <string>

#include "battle/enemy_arcade_spawner.h"
#include "battle/game_manager_cs.h"
#include "platform/ui/text.h"

void ArcadeScore::Update() {
  if (!manager) manager = GameManagerCS::Instance.get();
  int kills = manager ? manager->diedEnemyCount : 0;
  int wave = spawner ? spawner->possibleSpawnTank : 1;
  // The shown value changes only together with its text, so a text assigned later still gets the
  // current number; starting at -1 makes even 0 kills appear.
  if (kills != shownKills_ && textKills) {
    shownKills_ = kills;
    textKills->text = std::to_string(kills);
  }
  if (wave != shownWave_ && textWave) {
    shownWave_ = wave;
    textWave->text = std::to_string(wave);
  }
}
