/*
 * Connects the battle's HUD to the player's tank, the boosters, the panels and the scene changes.
 * Events bring in tank spawns, balance changes, rewards and the battle's end, while the button
 * methods pass presses on to the tank or the booster bar. Pausing, resuming and leaving share the
 * game clock, which the timed sequences wait on. Every way out first starts a held scene load
 * through StartLeaving, then runs LeaveBattle, which fades the screen and releases the load. While
 * asyncOperation is set, further requests to leave are ignored.
 */
#include "battle/hud/ui_manager.h"

#include <cmath>

#include "battle/boss_marker.h"
#include "battle/game_manager_cs.h"
#include "battle/hud/booster_bar.h"
#include "battle/hud/booster_effect.h"
#include "battle/player_gun_controller.h"
#include "battle/player_tank_movement.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "services/applovin_manager.h"
#include "services/interstitial_pacing.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/next_battle.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

GameManagerCS* Manager() {
  return GameManagerCS::Instance.get();
}

void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

int StoredControls() {
  return PlayerPrefs::GetInt("controls", 1);
}

}  // namespace

void UIManager::OnEnable() {
  // The boosters stop before the end sequence starts.
  GameManagerCS::OnEndGame.Add(this, &UIManager::StopBoosters);
  OnCoinsOrDiamondsGet.Add(this, &UIManager::UpdateUITexts);
  OnPlayerTankSpawn.Add(this, &UIManager::PlayerTankSpawn);
  OnActivateBoosterForReward.Add(this, &UIManager::ActivateDesiredBooster);
  // Only a reward for the booster placement is passed on; the end panel filters the same ad event
  // for its own placement.
  ApplovinManager::OnRewardReceived.Add(this, Event<int>::Handler([](int placement) {
                                          if (placement == BoosterBar::BOOSTER_AD_PLACEMENT)
                                            OnActivateBoosterForReward();
                                        }));
  GameManagerCS::OnEndGame.Add(this, &UIManager::EndGame);
  BossMarker::OnBossMarker.Add(this, &UIManager::ShowBossLabel);
  PlayerGunController::OnGunReload.Add(this, Event<float>::Handler([](float) { ReloadGun(); }));
  Application::OnFocusChanged.Add(this, &UIManager::OnApplicationFocus);
}

void UIManager::OnDisable() {
  GameManagerCS::OnEndGame.Remove(this);
  OnCoinsOrDiamondsGet.Remove(this);
  OnPlayerTankSpawn.Remove(this);
  OnActivateBoosterForReward.Remove(this);
  ApplovinManager::OnRewardReceived.Remove(this);
  BossMarker::OnBossMarker.Remove(this);
  PlayerGunController::OnGunReload.Remove(this);
  Application::OnFocusChanged.Remove(this);
}

void UIManager::Start() {
  // Records that are already set are kept; the shared ones only fill the gaps.
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Levels_DB) Levels_DB = &RecordAssets::Levels();
  if (!Tank_DB) Tank_DB = &Catalogues::Shared().Tank_DB;
  if (!Booster_DB) Booster_DB = &Catalogues::Shared().Booster_DB;

  // When no power level is found for the tank, reloadTime keeps the value it already had.
  if (const TankPowerItem* power = BoosterContext::PowerLevelOf(Game_DB, Tank_DB))
    reloadTime = power->gunReloadTime;
  reload = 0;

  // Besides opening the controls, this puts the time scale back to 1, without which the opening
  // sequence's game-time waits could not be relied on.
  Resume();
  UpdateUITexts();
  ChooseControls(StoredControls());
  bar_.Build();
  opening_ = StartRoutine(OpeningSequence());
}

void UIManager::Update() {
  if (reload > 0) reload -= Time::deltaTime;
  // The fill is the share of the reload still to go: 1 second left of 4 gives 0.25. A reload time
  // of zero or less gives an empty ring instead of a division by zero.
  float fill = reloadTime > 0 ? reload / reloadTime : 0;
  if (uiFireRadialImage) uiFireRadialImage->fillAmount = fill;
  if (uiFireRadialImage2) uiFireRadialImage2->fillAmount = fill;
  bar_.Tick(Time::deltaTime);
}

// --- driving, gun and fire ---------------------------------------------------------------------

void UIManager::MoveRight() {
  if (playerTankMovement) playerTankMovement->Move_Right();
}
void UIManager::MoveLeft() {
  if (playerTankMovement) playerTankMovement->Move_Left();
}
void UIManager::MoveStop() {
  if (playerTankMovement) playerTankMovement->Move_Stop();
}
void UIManager::GunUp() {
  if (playerGunController) playerGunController->Gun_Up();
}
void UIManager::GunDown() {
  if (playerGunController) playerGunController->Gun_Down();
}
void UIManager::GunStop() {
  if (playerGunController) playerGunController->Gun_Stop();
}

void UIManager::Fire() {
  GameManagerCS* manager = Manager();
  // A dead player's press returns before either flag is set, so it is not remembered as held fire.
  if (manager && manager->isDead) {
    Log::Info("CANT FIRE");
    return;
  }
  if (playerGunController) playerGunController->FireBullet();
  // The press is stored here as well as on the gun, because a respawn replaces the gun and
  // PlayerTankSpawn copies this value to the new one.
  isFirePressed = true;
  if (playerGunController) playerGunController->isFirePressed = true;
}

void UIManager::StopFire() {
  isFirePressed = false;
  if (playerGunController) playerGunController->isFirePressed = false;
}

// --- panels --------------------------------------------------------------------------------------

void UIManager::Pause() {
  // OnApplicationFocus reads this flag, so losing focus during a pause does not pause again.
  if (GameManagerCS* manager = Manager()) manager->isPause = true;
  SetActive(uiPanel, false);
  SetActive(pausePanel, true);
  SetActive(endGamePanel, false);
  SetActive(tankRepairPanel, false);
  Time::timeScale = 0;
}

void UIManager::Resume() {
  if (GameManagerCS* manager = Manager()) manager->isPause = false;
  ChooseControls(StoredControls());
  SetActive(pausePanel, false);
  SetActive(endGamePanel, false);
  SetActive(tankRepairPanel, false);
  // Back to play, from a pause or from a repair: the controls have to be there again.
  SetActive(uiPanel, true);
  Time::timeScale = 1;
}

// Pauses when the application loses focus during play. Regaining focus changes nothing, so the
// pause stays until the player resumes.
void UIManager::OnApplicationFocus(bool focused) {
  if (focused) return;
  GameManagerCS* manager = Manager();
  if (manager && manager->isPause) return;
  // With the controls hidden another panel has taken over, and Pause would close the end or repair
  // panel.
  if (!uiPanel || !uiPanel->activeInHierarchy()) return;
  // The controls are still visible while the end sequence waits or the scene is fading out.
  // Pausing then would stop the game clock both of them wait on.
  if (asyncOperation || IsRoutineRunning(endSequence_)) return;
  Pause();
}

// Any value other than 1 selects the second layout and is stored as 2, so one of the two layouts
// is always the chosen one.
void UIManager::ChooseControls(int variant) {
  bool first = variant == 1;
  SetActive(uiControls_1, first);
  SetActive(uiControls_2, !first);
  PlayerPrefs::SetInt("controls", first ? 1 : 2);
}

void UIManager::UpdateUITexts() {
  if (!Game_DB) return;
  // A balance of 2.5 is written as 2 and 3.5 as 4. The label is rebuilt before it is measured, so
  // its box follows the new width.
  auto write = [](const Ref<Text>& label, float value) {
    if (!label) return;
    // Halves go to the even neighbour (the default rounding mode).
    label->text = std::to_string(static_cast<long long>(Mathf::Round(value)));
    label->ForceMeshUpdate();
    if (auto* rt = label->rectTransform())
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, label->preferredWidth());
  };
  write(textCoins, Game_DB->coins);
  write(textDiamonds, Game_DB->diamonds);
}

void UIManager::PlayerTankSpawn() {
  GameManagerCS* manager = Manager();
  GameObject* tank = manager ? manager->selectedTank.get() : nullptr;
  // The search includes inactive children. Without a tank both references become null, and the
  // driving and gun methods then do nothing.
  playerTankMovement = tank ? tank->GetComponentInChildren<PlayerTankMovement>(true) : nullptr;
  playerGunController = tank ? tank->GetComponentInChildren<PlayerGunController>(true) : nullptr;
  // Fire held through a respawn keeps firing with the new gun.
  if (playerGunController) playerGunController->isFirePressed = isFirePressed;
}

void UIManager::ShowBossLabel() {
  SetActive(bossLabel, true);
}

// --- boosters ------------------------------------------------------------------------------------

void UIManager::ActivateBooster(int index) {
  bar_.Activate(index);
}

void UIManager::ActivateDesiredBooster() {
  bar_.ActivateChosen();
}

void UIManager::UnlockButton() {
  bar_.Unlock();
}

void UIManager::StopBoosters() {
  bar_.Stop();
}

// --- end of battle ---------------------------------------------------------------------------

void UIManager::EndGame() {
  // The battle may end twice within the panel's delay (a death, then a victory check): only the
  // latest outcome opens a panel.
  StopRoutine(endSequence_);
  // The handle is kept so that a second ending can stop this routine, and so that a loss of focus
  // can tell it is running.
  endSequence_ = StartRoutine(EndGameSequence());
}

Routine UIManager::EndGameSequence() {
  GameManagerCS* manager = Manager();
  if (!manager) co_return;
  // The branch is chosen before the delay. A death with three enemies left opens the repair panel,
  // but once the tank has been marked as repaired the next ending goes to the end panel. With no
  // enemies left the end panel opens in either case.
  if (manager->enemyCount <= 0 || manager->isPlayerTankRepaired) {
    manager->ShowConfetti();
    co_await WaitForSeconds(END_PANEL_DELAY);
    SetActive(endGamePanel, true);
    SetActive(uiPanel, false);
    PlayerTankMovement::OnStopPlayerTank();
  } else {
    co_await WaitForSeconds(END_PANEL_DELAY);
    SetActive(tankRepairPanel, true);
    SetActive(uiPanel, false);
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
      analytics->SendToAppmetricaLevelFail();
  }
}

// --- into and out of the battle ------------------------------------------------------------------

Routine UIManager::OpeningSequence() {
  GameObject* title = levelTextAnim ? levelTextAnim->gameObject() : nullptr;
  GameObject* fade = crossFade ? crossFade->gameObject() : nullptr;
  if (title) title->SetActive(true);
  if (fade) fade->SetActive(true);
  // Tells LeaveBattle that the fade still covers the screen, so that it does not play the covering
  // animation again.
  openingCovers_ = true;
  co_await WaitForSeconds(0.7f);

  if (crossFade) crossFade->SetTrigger("End");
  openingCovers_ = false;
  GlobalManager* global = GlobalManager::Instance.get();
  // A missing GlobalManager counts as story mode, and the title then shows level 1.
  bool story = !global || global->selectGameMode == GlobalManager::GameMode::Story;
  if (!story) {
    if (title) title->SetActive(false);
    co_await WaitForSeconds(0.3f);
  } else {
    // The number is in place before the title's closing animation shows it.
    if (levelTitleText) {
      SmartArguments args;
      args.Set("level", global ? global->selectLevel : 1);
      levelTitleText->text =
          LocalizationSettings::GetLocalizedString("battle", "level_title", args);
    }
    // The story path takes 1.4 seconds in all (0.7 + 0.1 + 0.3 + 0.3), the other 1.3, because it
    // has no title to close.
    co_await WaitForSeconds(0.1f);
    if (levelTextAnim) levelTextAnim->SetTrigger("End");
    co_await WaitForSeconds(0.3f);
  }

  // The fade stops catching presses before its object is switched off, so the controls beneath it
  // can be used during the last 0.3 seconds.
  if (fade)
    if (auto* image = fade->GetComponent<Image>()) image->raycastTarget = false;
  co_await WaitForSeconds(0.3f);
  if (fade) fade->SetActive(false);
}

// Starts loading a scene and returns whether the battle is now being left. Callers change the
// stored selection only after true, so a failed load leaves the battle as it was.
bool UIManager::StartLeaving(const std::string& scene) {
  asyncOperation = SceneManager::LoadSceneAsync(scene);
  if (!asyncOperation || asyncOperation->failed) {
    // Nowhere to go (the scene is not part of this build): stay in the battle.
    Log::Warning("UIManager: scene \"", scene, "\" cannot be loaded; staying");
    // Cleared because a set operation means leaving is under way; otherwise every later try would
    // be ignored.
    asyncOperation.reset();
    return false;
  }
  // The loaded scene is held back until LeaveBattle has finished the fade.
  asyncOperation->allowSceneActivation = false;
  // The rest of the opening would uncover the leaving fade; its title goes with it.
  if (IsRoutineRunning(opening_)) {
    StopRoutine(opening_);
    if (levelTextAnim) levelTextAnim->gameObject()->SetActive(false);
  }
  // The fade waits on game time, and the pause panel may have stopped the clock.
  Time::timeScale = 1;
  return true;
}

bool UIManager::StartLeavingForBattle(const std::string& battle) {
  // With the SceneLoader scene present, the battle's own name travels in levelToLoad, which the
  // callers set once this succeeds.
  return StartLeaving(SceneManager::Exists("SceneLoader") ? "SceneLoader" : battle);
}

void UIManager::AskForInterstitial() {
  if (Game_DB && Game_DB->adsDesactivate) return;
  if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->ShowInterstitial();
}

void UIManager::GoToMainMenu() {
  if (asyncOperation) return;
  if (!StartLeaving("MainMenu")) return;
  // Set only after the load has started, so a failed try does not leave the flag behind.
  Params::isBackFromGame = true;
  StartRoutine(LeaveBattle());
  if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->HideBanner();
}

void UIManager::Restart() {
  if (asyncOperation) return;
  GlobalManager* global = GlobalManager::Instance.get();
  if (!global) {
    Log::Warning("UIManager: no GlobalManager; cannot restart");
    return;
  }
  // The name is built from the current selection, which Restart leaves unchanged, so the same
  // battle is loaded again.
  std::string battle = GlobalManager::BattleSceneName(global->selectGameMode,
                                                      global->selectLocation, global->selectLevel);
  if (!StartLeavingForBattle(battle)) return;
  global->levelToLoad = battle;
  if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
    analytics->SendToAppmetricaLevelStart();
  AskForInterstitial();
  StartRoutine(LeaveBattle());
}

void UIManager::Continue() {
  if (asyncOperation) return;
  GlobalManager* global = GlobalManager::Instance.get();
  if (!global || !Levels_DB) {
    Log::Warning("UIManager: no GlobalManager or level records; cannot continue");
    return;
  }
  const auto* levels = Levels_DB->LevelsOf(static_cast<int>(global->selectLocation));
  // The next battle is worked out from the selection and the number of levels in this location; a
  // location without records counts as having none.
  NextBattle next =
      NextBattle::After(global->selectGameMode, global->selectLocation, global->selectLevel,
                        levels ? static_cast<int>(levels->size()) : 0);
  // The result is still only in the local variable here. If the load fails, the current selection
  // stays and Restart still means this battle.
  if (!StartLeavingForBattle(next.scene)) return;
  // The preload scene reads the choice when it starts, after the leaving fade.
  global->selectGameMode = next.mode;
  global->selectLocation = next.location;
  global->selectLevel = next.level;
  global->levelToLoad = next.scene;
  if (next.mode == GlobalManager::GameMode::Story)
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
      analytics->SendToAppmetricaLevelStart();
  AskForInterstitial();
  StartRoutine(LeaveBattle());
}

Routine UIManager::LeaveBattle() {
  if (crossFade) {
    crossFade->gameObject()->SetActive(true);
    // The fade catches presses from here on, so the controls beneath it cannot be used while the
    // scene is being left.
    if (auto* image = crossFade->GetComponent<Image>()) image->raycastTarget = true;
    // Still covered by the opening: nothing to fade in.
    if (!openingCovers_) crossFade->SetTrigger("Start");
  }
  co_await WaitForSeconds(LEAVE_FADE);
  // Counted once for each departure, after the fade, and told whether the player has ads switched
  // off. Without a game record that counts as not switched off.
  InterstitialPacing::CountTransition(Game_DB && Game_DB->adsDesactivate);
  // Lets the held scene take over. This has to come last, since activation ends the battle scene
  // that runs this routine.
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}
