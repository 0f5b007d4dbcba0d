/*
 * Credits a paid-out coins or diamonds video to the player record at once and lets the header
 * catch up. RewardReceived changes and saves the balance, adds the amount to the header's
 * counting-in total and starts CountIn, which takes it off again in steps. Videos are listened for
 * only while the component is enabled.
 */
#include "menus/menu_video_rewards.h"

#include <algorithm>
#include <cmath>

#include "menus/hangar_manager.h"
#include "menus/header_ui.h"
#include "services/applovin_manager.h"
#include "sound/sound_manager.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"

void MenuVideoRewards::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
}

void MenuVideoRewards::OnEnable() {
  ApplovinManager::OnRewardReceived.Add(this, &MenuVideoRewards::RewardReceived);
}

void MenuVideoRewards::OnDisable() {
  ApplovinManager::OnRewardReceived.Remove(this);
  // The rewards are in the record already; what was still counting shows in full.
  HeaderUI::coinsCountingIn = HeaderUI::diamondsCountingIn = 0;
  HeaderUI::OnChangeValueHeaderUI();
}

void MenuVideoRewards::RewardReceived(int placement) {
  if (!Game_DB) return;
  bool diamonds = placement == HangarManager::PLACEMENT_DIAMONDS;
  if (!diamonds && placement != HangarManager::PLACEMENT_COINS) return;
  float amount = static_cast<float>(diamonds ? HangarManager::DIAMONDS_REWARD
                                             : HangarManager::CoinRewardFor(Game_DB->playerLevel));
  float& balance = diamonds ? Game_DB->diamonds : Game_DB->coins;
  // Keeps the float balance a whole number: 100.4 plus 50 becomes 150.
  balance = std::rint(balance + amount);
  GameDataManager::OnSaveData();
  (diamonds ? HeaderUI::diamondsCountingIn : HeaderUI::coinsCountingIn) += amount;
  HeaderUI::OnChangeValueHeaderUI();
  SoundManager::PlaySound(
      diamonds ? SoundManager::Sound::diamondsGet : SoundManager::Sound::coinsGet, 0.5f);
  StartRoutine(CountIn(diamonds, amount));
}

Routine MenuVideoRewards::CountIn(bool diamonds, float amount) {
  int steps = diamonds ? DIAMOND_STEPS : COIN_STEPS;
  float step = amount / static_cast<float>(steps);
  float left = amount;
  for (int i = 0; i < steps; ++i) {
    co_await WaitForSeconds(COUNT_SECONDS / static_cast<float>(steps));
    // The last step takes whatever is left, so rounding leaves no remainder: 100 coins in 30 steps
    // are about 3.33 each, and the thirtieth clears the rest.
    float part = i == steps - 1 ? left : std::min(step, left);
    left -= part;
    float& counting = diamonds ? HeaderUI::diamondsCountingIn : HeaderUI::coinsCountingIn;
    // Overlapping rewards share this total, so each takes off only its own part, and the floor
    // stops it from going below zero.
    counting = std::max(0.0f, counting - part);
    HeaderUI::OnChangeValueHeaderUI();
  }
  SoundManager::PlaySound(
      diamonds ? SoundManager::Sound::diamondsAdd : SoundManager::Sound::coinsAdd, 0.5f);
}
