/*
 * Writes the player's coin balance into a text label when enabled and on each OnCoinsChanged
 * event.
 */
#include "menus/coin_counter.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "state/game_state.h"
#include "state/record_assets.h"

void CoinCounter::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!label) label = GetComponent<Text>();
}

void CoinCounter::OnEnable() {
  Game_Database::OnCoinsChanged.Add(this, &CoinCounter::Write);
  // Changes made while disabled were not heard, so the label catches up here.
  Write();
}

void CoinCounter::OnDisable() {
  Game_Database::OnCoinsChanged.Remove(this);
}

void CoinCounter::Write() {
  // The cast drops the fraction: 99.9 shows as 99.
  if (Text* t = label.get()) t->text = std::to_string(static_cast<int>(Game_DB->coins));
}
