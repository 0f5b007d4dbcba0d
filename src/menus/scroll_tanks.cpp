#include "menus/scroll_tanks.h"

#include "state/game_state.h"
#include "state/record_assets.h"

void ScrollTanks::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
}

void ScrollTanks::Update() {
  if (!testBool) return;
  testBool = false;
  OnTankChanged();
}
