/*
 * Lays out the end-of-battle panel and runs its double-coins offer. Start picks the arcade, defeat
 * or victory layout, then fills the counters and closes the battle report; a victory goes through
 * LevelCompleted, which awards stars and saves the record. The offer runs on events: the button
 * asks for a video, the ad service's reward event is passed on to SetDoubleCoins, and that credits
 * the coins before any animation. The first coin to land starts the count-up, which only lowers
 * the balance counter's pending amount.
 */
#include "battle/hud/ui_end_game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/game_manager_cs.h"
#include "battle/hud/balance_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "services/applovin_manager.h"
#include "services/post_to_leaderboard.h"
#include "sound/sound_manager.h"
#include "state/battle_report.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/player_level_database.h"
#include "state/record_assets.h"

namespace {

void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

template <class T>
void Show(const Ref<T>& component, bool on) {
  if (component) component->gameObject()->SetActive(on);
}

/// Moves a button to the middle of its row, dy below where it stands.
void CentreButton(const Ref<Button>& button, float dy) {
  if (!button) return;
  // A RectTransform is placed through its anchored position and then synced; a plain transform
  // gets its local position instead. Only y is kept from the old place, so the row's middle has to
  // be x = 0.
  if (auto* rt = dynamic_cast<RectTransform*>(button->transform())) {
    rt->anchoredPosition = Vector2{0, rt->anchoredPosition.y + dy};
    rt->SyncPosition();
    return;
  }
  Vector3 p = button->transform()->localPosition();
  button->transform()->SetLocalPosition(Vector3{0, p.y + dy, 0});
}

void Tint(const Ref<Image>& image, Color color) {
  if (image) image->color = color;
}

}  // namespace

// With 45 of 120 health left p is 37.5, which earns two stars. A maximum of zero or less returns
// one star before the division.
int UIEndGame::StarsFor(float health, float maxHealth) {
  if (maxHealth <= 0) return 1;
  float p = health * 100 / maxHealth;
  if (p >= 50) return 3;
  if (p >= 25) return 2;
  return 1;
}

void UIEndGame::OnEnable() {
  OnDoubleCoinsForReward.Add(this, &UIEndGame::SetDoubleCoins);
  // The ad event carries the placement of the video that paid, so rewards for other offers are
  // filtered out here.
  ApplovinManager::OnRewardReceived.Add(this, Event<int>::Handler([](int placement) {
                                          if (placement == DOUBLE_COINS_AD_PLACEMENT)
                                            OnDoubleCoinsForReward();
                                        }));
  if (buttonGetDoubleCoinsForRWD) {
    // The listener goes through a Ref and checks it at the click, so it does not rely on a raw
    // pointer to the panel.
    Ref<UIEndGame> self = this;
    buttonGetDoubleCoinsForRWD->onClick.AddListener([self] {
      if (UIEndGame* panel = self.get()) panel->GetDoubleCoinsForRWD();
    });
  }
}

void UIEndGame::OnDisable() {
  OnDoubleCoinsForReward.Remove(this);
  ApplovinManager::OnRewardReceived.Remove(this);
  if (buttonGetDoubleCoinsForRWD) buttonGetDoubleCoinsForRWD->onClick.RemoveAllListeners();
}

// Answers false until both records are set, so Start fills in the database pointers before it
// asks.
bool UIEndGame::LevelUpPending() const {
  if (!Game_DB || !PlayerLevel_DB) return false;
  return PlayerLevel_DB->LevelUpPending(Game_DB->playerLevel, Game_DB->experience,
                                        Game_DB->experienceAdd);
}

void UIEndGame::Start() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Levels_DB) Levels_DB = &RecordAssets::Levels();
  if (!PlayerLevel_DB) PlayerLevel_DB = &Catalogues::Shared().PlayerLevel_DB;
  GameManagerCS* manager = GameManagerCS::Instance.get();
  GlobalManager* global = GlobalManager::Instance.get();
  // Without a GlobalManager the battle is laid out as a story one, though LevelCompleted then
  // records nothing.
  bool story = !global || global->selectGameMode == GlobalManager::GameMode::Story;
  bool dead = manager && manager->isDead;
  levelUpPending = LevelUpPending();

  if (!story) {
    Show(endGameText, true);
    Show(levelCompletedText, false);
    ShowStars(false);
    Show(buttonRestart, false);
    if (levelUpPending) {
      CentreButton(buttonGoToMainMenu, -ARCADE_ALONE_DROP);
      Show(buttonContinue, false);
    }
  } else if (dead) {
    Show(endGameText, true);
    Show(buttonRestart, true);
    Show(levelCompletedText, false);
    Show(buttonContinue, false);
    ShowStars(false);
    Show(buttonBonusCoins, false);
  } else {
    Show(endGameText, false);
    Show(buttonRestart, false);
    Show(levelCompletedText, true);
    ShowStars(true);
    Show(buttonBonusCoins, true);
    Show(buttonContinue, true);
    // Sets starsEarned, which the battle report reads at the end of Start; in the other two
    // branches it keeps its initial 0.
    LevelCompleted();
  }
  // This has to follow the layout branches: it hides the Continue button a victory has just shown
  // and the Restart button a defeat has just shown.
  if (story && levelUpPending) {
    CentreButton(buttonGoToMainMenu, 0);
    Show(buttonContinue, false);
    Show(buttonRestart, false);
  }

  // Set before ActivateRewardButton, which withdraws the offer when there are no coins.
  coins = manager ? manager->coinsCount : 0;
  int died = manager ? manager->diedEnemyCount : 0;
  if (textCoinsCount) textCoinsCount->text = std::to_string(coins);
  if (textDiedEnemyCount) textDiedEnemyCount->text = std::to_string(died);
  if (!story) {
    if (postToLeaderboard)
      postToLeaderboard->PostValueOnLeaderboard(died, false);
    else
      Log::Warning("UIEndGame: no leaderboard door; arcade result ", died, " not posted");
  }
  if (textCoinsCount) {
    // The text is rebuilt before its width is measured, so that the box fits the new number.
    textCoinsCount->ForceMeshUpdate();
    if (RectTransform* rt = textCoinsCount->rectTransform())
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                    textCoinsCount->preferredWidth());
  }
  if (textCoinsCountX2) textCoinsCountX2->text = std::to_string(2 * coins);
  ActivateRewardButton();

  BattleReport& report = BattleReport::Shared();
  if (manager) {
    report.enemyCount = manager->enemyCount;
    report.diedEnemyCount = died;
    report.coinsEarned = coins;
  }
  // An arcade battle is reported by the same rule as a story one: lost if the player is dead,
  // otherwise won, with no stars.
  report.Finish(dead ? BattleReport::Result::Lost : BattleReport::Result::Won, starsEarned);
}

void UIEndGame::ShowStars(bool on) {
  Show(starsObject, on);
  Show(victoryGlow, on);
}

void UIEndGame::LevelCompleted() {
  if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->HideBanner();

  GameManagerCS* manager = GameManagerCS::Instance.get();
  starsEarned = manager ? StarsFor(manager->playerHealth, manager->playerMaxHealth) : 1;
  // Child 0 is left alone because every victory earns at least one star. The child counts are
  // checked so that a smaller star group still works.
  if (starsObject) {
    Transform* stars = starsObject->transform();
    if (stars->childCount() > 2) stars->GetChild(2)->gameObject()->SetActive(starsEarned >= 3);
    if (stars->childCount() > 1) stars->GetChild(1)->gameObject()->SetActive(starsEarned >= 2);
  }

  if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
    analytics->SendToAppmetricaLevelFinish();

  GlobalManager* global = GlobalManager::Instance.get();
  if (!global || global->selectGameMode != GlobalManager::GameMode::Story || !Levels_DB) {
    Log::Warning("UIEndGame: no story level selected; the victory is not recorded");
    return;
  }
  int location = static_cast<int>(global->selectLocation);
  // WinLevel refuses a location or a level number outside the records and changes nothing.
  if (!Levels_DB->WinLevel(location, global->selectLevel, starsEarned)) {
    Log::Warning("UIEndGame: no level ", global->selectLevel, " in location ", location,
                 "; the victory is not recorded");
    return;
  }
  // Reached only when WinLevel accepted the result, so a refused level causes no save here.
  GameDataManager::OnSaveData();
}

void UIEndGame::ActivateRewardButton() {
  if (!buttonGetDoubleCoinsForRWD) return;
  if (coins <= 0) {
    buttonGetDoubleCoinsForRWD->gameObject()->SetActive(false);
    // Nothing to double: the offer's place goes too (it would tell of a payout otherwise).
    Show(buttonBonusCoins, false);
    return;
  }
  ApplovinManager* ads = ApplovinManager::instance.get();
  bool loaded = ads && ads->RewardIsLoaded();
  buttonGetDoubleCoinsForRWD->interactable = loaded;
  Tint(btnGetDoubleCoinsForRWD,
       loaded ? Color::white() : Color{NO_VIDEO_GREY, NO_VIDEO_GREY, NO_VIDEO_GREY, 1});
}

void UIEndGame::GetDoubleCoinsForRWD() {
  ApplovinManager* ads = ApplovinManager::instance.get();
  // Checked again at the click, since the video's state may have changed after the button was laid
  // out.
  if (!ads || !ads->RewardIsLoaded()) return;
  // Set before the video is shown: the handler in OnEnable pays out only for this placement.
  Params::adsPlacement(DOUBLE_COINS_AD_PLACEMENT);
  ads->ShowRewarded();
  if (buttonGetDoubleCoinsForRWD) buttonGetDoubleCoinsForRWD->interactable = false;
  Tint(btnGetDoubleCoinsForRWD, Color{NO_VIDEO_GREY, NO_VIDEO_GREY, NO_VIDEO_GREY, 1});
}

void UIEndGame::SetDoubleCoins() {
  // One payout per battle: a repeated word from the network pays nothing more.
  if (paid_) return;
  paid_ = true;
  Show(buttonGetDoubleCoinsForRWD, false);
  SoundManager::PlaySound(SoundManager::Sound::coinsGet, 0.5f);
  // Three coins send three flying pictures, while 200 send five with the default limit. This
  // limits the pictures only; the bonus is still twice the full count.
  int k = std::min(coins, maxCoins);
  if (k <= 0) return;

  // The reward is the player's from this moment: credited and saved before anything flies, so
  // leaving the panel at once loses nothing. The flight and the count-up only show it.
  int bonus = 2 * coins;
  if (Game_DB) {
    Game_DB->coins = std::rint(Game_DB->coins + static_cast<float>(bonus));
    GameDataManager::OnSaveData();
  }
  BattleReport::Shared().bonusCoins += bonus;
  // Raised before the event below, so that listeners meet the new balance together with the part
  // still to be counted up. AddCoins brings it back to 0.
  if (coinsBalance) coinsBalance->pending += static_cast<float>(bonus);
  GameManagerCS::OnCoinsOrDiamondsGet();

  Vector3 from = textCoinsCount ? textCoinsCount->transform()->position() : transform()->position();
  Vector3 to = CoinTarget();
  Ref<UIEndGame> self = this;
  for (int i = 0; i < k; ++i) {
    GameObject* coin = coinTemplate ? Instantiate(coinTemplate, transform()) : nullptr;
    // Without a coin to fly the count-up starts at once, since no landing would start it.
    if (!coin) {
      StartCountUp(bonus, k);
      return;
    }
    float dx = Random::Float(-coinScatter, coinScatter);
    float dy = Random::Float(-coinScatter, coinScatter);
    // The scattered start is turned into the panel's local space, because the coin is a child of
    // the panel and its flight is a local move.
    Vector3 start = transform()->InverseTransformPoint(Vector3{from.x + dx, from.y + dy, 0});
    coin->transform()->SetLocalPosition(start);
    if (auto* rect = dynamic_cast<RectTransform*>(coin->transform())) {
      // The anchored position is measured from the anchor reference, so that is subtracted to keep
      // the coin at the local point set above.
      rect->anchoredPosition = Vector2{start.x, start.y} - rect->anchorReference();
      rect->SyncPosition();
    }
    coin->transform()->SetAsLastSibling();
    float duration = Random::Float(MIN_FLIGHT, MAX_FLIGHT);
    Ref<GameObject> flying = coin;
    Tween::MoveLocal(coin, to, duration)
        .SetEase(coinsEaseType)
        .OnComplete([self, flying, bonus, k] {
          if (flying) Destroy(flying.get());
          // Each landing calls this, but countStarted_ lets only the first one through, so the
          // bonus is counted up once.
          if (UIEndGame* panel = self.get()) panel->StartCountUp(bonus, k);
        });
  }
}

Vector3 UIEndGame::CoinTarget() const {
  if (coinsBalance && coinsBalance->label) {
    // The middle of the balance's coin picture: the box's first child, left of the number.
    Transform* box = coinsBalance->transform();
    Transform* icon = box->childCount() > 0 ? box->GetChild(0) : box;
    return transform()->InverseTransformPoint(icon->position());
  }
  GameManagerCS* manager = GameManagerCS::Instance.get();
  return manager ? manager->targetPosition : Vector3{};
}

// Both routines start together and run independently: one steps the balance, the other plays one
// sound for each coin meant to fly.
void UIEndGame::StartCountUp(int count, int sounds) {
  if (countStarted_) return;
  countStarted_ = true;
  StartRoutine(AddCoins(count));
  StartRoutine(AddCoinsSound(sounds));
}

Routine UIEndGame::AddCoins(int count) {
  Log::Info("UIEndGame: double coins ", count);
  // A bonus of 90 takes 30 steps of 3, about 0.023 seconds apart; a bonus of 4 takes four steps of
  // 1, 0.175 seconds apart. The caller has already turned away an empty bonus, so steps is not
  // zero in the division.
  int steps = std::min(count, MAX_COUNT_STEPS);
  float perStep = static_cast<float>(count) / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    if (coinsBalance) coinsBalance->pending = std::max(0.0f, coinsBalance->pending - perStep);
    GameManagerCS::OnCoinsOrDiamondsGet();
    co_await WaitForSeconds(COUNT_UP_SECONDS / static_cast<float>(steps));
  }
  // The steps' fractions may leave a hair over: the label ends on the balance itself.
  if (coinsBalance) coinsBalance->pending = 0;
  GameManagerCS::OnCoinsOrDiamondsGet();
}

Routine UIEndGame::AddCoinsSound(int count) {
  // Five sounds start 0.15 seconds apart, the last one 0.6 seconds after the first.
  for (int i = 0; i < count; ++i) {
    SoundManager::PlaySound(SoundManager::Sound::coinsAdd, 0.5f);
    co_await WaitForSeconds(COIN_SOUND_INTERVAL);
  }
}
