/*
 * Keeps a label in step with the coin or diamond balance: while enabled it listens for balance
 * changes, and each one recomputes and rewrites the text.
 */
#include "battle/hud/balance_counter.h"

#include <string>

#include "battle/game_manager_cs.h"
#include "platform/core/math.h"
#include "platform/ui/text.h"
#include "state/game_state.h"
#include "state/record_assets.h"

void BalanceCounter::OnEnable() {
  // The record must be set before Refresh below, since Shown gives 0 without one.
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  GameManagerCS::OnCoinsOrDiamondsGet.Add(this, &BalanceCounter::Refresh);
  Refresh();
}

void BalanceCounter::OnDisable() {
  GameManagerCS::OnCoinsOrDiamondsGet.Remove(this);
}

long long BalanceCounter::Shown() const {
  if (!Game_DB) return 0;
  float balance = currency == Currency::Coins ? Game_DB->coins : Game_DB->diamonds;
  return static_cast<long long>(Mathf::Round(balance - pending));
}

void BalanceCounter::Refresh() {
  if (label) label->text = std::to_string(Shown());
}
