#include "battle/hud/ui_manager.h"

#include <algorithm>
#include <cmath>

#include "battle/boss_marker.h"
#include "battle/game_manager_cs.h"
#include "battle/hud/airplane.h"
#include "battle/hud/shield.h"
#include "battle/player_gun_controller.h"
#include "battle/player_tank_movement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/art_library.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/button_extension.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "services/applovin_manager.h"
#include "sound/game_assets.h"
#include "state/booster_database.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

GameManagerCS* Manager() {
  return GameManagerCS::Instance.get();
}

void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The booster's icon, rasterised for the size it is drawn at (canvas units) at the output's
// density, so it is never filtered down.
SpritePtr IconSprite(const std::string& art, Vector2 drawn) {
  float density = std::max(0.25f, static_cast<float>(RenderSystem::outputHeight()) / 1080.0f);
  int w = std::max(1, static_cast<int>(std::lround(drawn.x * density)));
  int h = std::max(1, static_cast<int>(std::lround(drawn.y * density)));
  auto sprite = std::make_shared<Sprite>();
  sprite->name = art;
  sprite->texture = ArtLibrary::GetTexture(art, w, h);
  sprite->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  sprite->pixelsPerUnit = 100 * static_cast<float>(w) / std::max(1.0f, drawn.x);
  return sprite;
}

int StoredControls() {
  return PlayerPrefs::GetInt("controls", 1);
}

}  // namespace

void UIManager::OnEnable() {
  // StopBoosters goes before EndGame so that it cannot stop the end routine EndGame starts.
  GameManagerCS::OnEndGame.Add(this, &UIManager::StopBoosters);
  OnCoinsOrDiamondsGet.Add(this, &UIManager::UpdateUITexts);
  OnPlayerTankSpawn.Add(this, &UIManager::PlayerTankSpawn);
  OnActivateBoosterForReward.Add(this, &UIManager::ActivateDesiredBooster);
  GameManagerCS::OnEndGame.Add(this, &UIManager::EndGame);
  BossMarker::OnBossMarker.Add(this, &UIManager::ShowBossLabel);
  PlayerGunController::OnGunReload.Add(this, Event<float>::Handler([](float) { ReloadGun(); }));
}

void UIManager::OnDisable() {
  GameManagerCS::OnEndGame.Remove(this);
  OnCoinsOrDiamondsGet.Remove(this);
  OnPlayerTankSpawn.Remove(this);
  OnActivateBoosterForReward.Remove(this);
  BossMarker::OnBossMarker.Remove(this);
  PlayerGunController::OnGunReload.Remove(this);
}

void UIManager::Start() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Levels_DB) Levels_DB = &RecordAssets::Levels();
  if (!Tank_DB) Tank_DB = &Catalogues::Shared().Tank_DB;
  if (!Booster_DB) Booster_DB = &Catalogues::Shared().Booster_DB;

  if (const TankPowerItem* power = SelectedPowerLevel()) reloadTime = power->gunReloadTime;
  reload = 0;

  Resume();
  UpdateUITexts();
  ChooseControls(StoredControls());

  // The last slot's cell comes first in the row; slotCell_ remembers where each slot went.
  cells_.clear();
  const TankItem* tank = nullptr;
  if (Game_DB->selectedTank >= 0 &&
      Game_DB->selectedTank < static_cast<int>(Game_DB->tankItems.size()))
    tank = &Game_DB->tankItems[static_cast<size_t>(Game_DB->selectedTank)];
  const std::vector<std::string> slots = tank ? tank->selectedBooster : std::vector<std::string>{};
  slotCell_.assign(slots.size(), -1);
  if (!boosterCellTemplate || !content) {
    if (!slots.empty()) Log::Warning("UIManager: no booster cell template or row; no cells");
  } else {
    for (int i = static_cast<int>(slots.size()) - 1; i >= 0; --i) {
      for (const BoosterItem& item : Booster_DB->boosterItems) {
        if (item.name != slots[static_cast<size_t>(i)]) continue;
        GameObject* cell = Instantiate(boosterCellTemplate, content.get());
        Transform* t = cell->transform();
        if (t->childCount() > CELL_TIMER) {
          if (auto* icon = t->GetChild(CELL_ICON)->gameObject()->GetComponent<Image>()) {
            RectTransform* rt = icon->rectTransform();
            icon->sprite = IconSprite(item.image, rt ? rt->sizeDelta : Vector2{96, 96});
          }
          t->GetChild(CELL_VIDEO_MARKER)->gameObject()->SetActive(false);
          t->GetChild(CELL_TIMER)->gameObject()->SetActive(false);
        }
        if (slotCell_[static_cast<size_t>(i)] < 0)
          slotCell_[static_cast<size_t>(i)] = static_cast<int>(cells_.size());
        cells_.push_back(cell);
        Ref<UIManager> self = this;
        ButtonExtension::AddEventListener(cell->GetComponent<Button>(), i, [self](int slot) {
          if (UIManager* ui = self.get()) ui->ActivateBooster(slot);
        });
      }
    }
  }

  StartRoutine(OpeningSequence());
}

void UIManager::Update() {
  if (reload > 0) reload -= Time::deltaTime;
  float fill = reloadTime > 0 ? reload / reloadTime : 0;
  if (uiFireRadialImage) uiFireRadialImage->fillAmount = fill;
  if (uiFireRadialImage2) uiFireRadialImage2->fillAmount = fill;

  // The unlock after an activation is a plain delay, not a routine: stopping the boosters at the
  // end of the battle must not leave the cells locked.
  if (unlockLeft_ >= 0) {
    unlockLeft_ -= Time::deltaTime;
    if (unlockLeft_ <= 0) {
      unlockLeft_ = -1;
      UnlockButton();
    }
  }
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
  if (manager && manager->isDead) {
    Log::Info("CANT FIRE");
    return;
  }
  if (playerGunController) playerGunController->FireBullet();
  isFirePressed = true;
  if (playerGunController) playerGunController->isFirePressed = true;
}

void UIManager::StopFire() {
  isFirePressed = false;
  if (playerGunController) playerGunController->isFirePressed = false;
}

// --- panels --------------------------------------------------------------------------------------

void UIManager::Pause() {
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

void UIManager::ChooseControls(int variant) {
  bool first = variant == 1;
  SetActive(uiControls_1, first);
  SetActive(uiControls_2, !first);
  PlayerPrefs::SetInt("controls", first ? 1 : 2);
}

void UIManager::UpdateUITexts() {
  if (!Game_DB) return;
  auto write = [](const Ref<Text>& label, float value) {
    if (!label) return;
    // Halves go to the even neighbour (the default rounding mode).
    label->text = std::to_string(static_cast<long long>(std::nearbyint(value)));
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
  playerTankMovement = tank ? tank->GetComponentInChildren<PlayerTankMovement>(true) : nullptr;
  playerGunController = tank ? tank->GetComponentInChildren<PlayerGunController>(true) : nullptr;
  // Fire held through a respawn keeps firing with the new gun.
  if (playerGunController) playerGunController->isFirePressed = isFirePressed;
}

void UIManager::ShowBossLabel() {
  SetActive(bossLabel, true);
}

// --- boosters ------------------------------------------------------------------------------------

int UIManager::CellOfSlot(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slotCell_.size())) return -1;
  return slotCell_[static_cast<size_t>(slot)];
}

void UIManager::ActivateBooster(int index) {
  GameManagerCS* manager = Manager();
  if (!manager || manager->isDead || !Game_DB || !Booster_DB) return;
  const TankItem* tank = nullptr;
  if (Game_DB->selectedTank >= 0 &&
      Game_DB->selectedTank < static_cast<int>(Game_DB->tankItems.size()))
    tank = &Game_DB->tankItems[static_cast<size_t>(Game_DB->selectedTank)];
  if (!tank || index < 0 || index >= static_cast<int>(tank->selectedBooster.size())) return;
  const std::string& name = tank->selectedBooster[static_cast<size_t>(index)];
  int k = Booster_DB->IndexOf(name);
  if (k < 0) return;

  activateBoosterIndex = k;
  activeBoosterName = name;
  // The cell the slot was built into, wherever the empty slots are.
  childIndex = std::max(0, CellOfSlot(index));

  if (manager->countOfUseBoosters < FREE_BOOSTER_USES) {
    ActivateDesiredBooster();
  } else if (manager->countOfUseBoosters == FREE_BOOSTER_USES) {
    ApplovinManager* ads = ApplovinManager::instance.get();
    if (ads && ads->RewardIsLoaded()) {
      Params::adsPlacement(BOOSTER_AD_PLACEMENT);
      ads->ShowRewarded();
    }
  }
}

void UIManager::ActivateDesiredBooster() {
  GameManagerCS* manager = Manager();
  const BoosterItem* item = ActiveBoosterItem();
  if (!manager || !item) return;
  ++manager->countOfUseBoosters;

  if (item->withTimer) {
    const Upgrade* upgrade = CurrentUpgrade(activateBoosterIndex);
    manager->boosterActive = true;
    SetCellChild(childIndex, CELL_TIMER, true);
    textBoosterTimer = nullptr;
    if (childIndex < static_cast<int>(cells_.size()) && cells_[static_cast<size_t>(childIndex)]) {
      Transform* t = cells_[static_cast<size_t>(childIndex)]->transform();
      if (t->childCount() > CELL_TIMER)
        textBoosterTimer =
            t->GetChild(CELL_TIMER)->gameObject()->GetComponentInChildren<Text>(true);
    }
    ++runningTimers_;
    StartRoutine(BoosterTimer(upgrade ? upgrade->timer : 0, childIndex, activeBoosterName));
  }

  SetCellsInteractable(false);
  if (manager->countOfUseBoosters == FREE_BOOSTER_USES)
    for (int c = 0; c < static_cast<int>(cells_.size()); ++c)
      SetCellChild(c, CELL_VIDEO_MARKER, true);

  ApplyBoosterEffect(activeBoosterName, activateBoosterIndex);
  unlockLeft_ = UNLOCK_DELAY;
}

void UIManager::UnlockButton() {
  SetCellsInteractable(true);
}

Routine UIManager::BoosterTimer(float seconds, int cell, std::string name) {
  // Each timer keeps its own cell and booster: a second timed booster started meanwhile must not
  // have its label hidden or its effect undone by the first one's end.
  Ref<Text> label = textBoosterTimer;
  float left = seconds;
  do {
    if (label) label->text = std::to_string(static_cast<long long>(std::ceil(left)));
    co_await WaitForSeconds(1);
    left -= 1;
  } while (left > 0);

  SetCellChild(cell, CELL_TIMER, false);
  runningTimers_ = std::max(0, runningTimers_ - 1);
  GameManagerCS* manager = Manager();
  if (manager) {
    if (runningTimers_ == 0) manager->boosterActive = false;
    if (manager->countOfUseBoosters == FREE_BOOSTER_USES) SetCellsInteractable(true);
  }
  UndoBoosterEffect(name);
}

void UIManager::StopBoosters() {
  StopAllRoutines();
  GameManagerCS* manager = Manager();
  if (manager && manager->boosterActive) {
    for (int c = 0; c < static_cast<int>(cells_.size()); ++c) SetCellChild(c, CELL_TIMER, false);
    manager->boosterActive = false;
  }
  runningTimers_ = 0;
  if (manager && manager->countOfUseBoosters == FREE_BOOSTER_USES) SetCellsInteractable(true);
}

void UIManager::ApplyBoosterEffect(const std::string& name, int k) {
  const Upgrade* upgrade = CurrentUpgrade(k);
  float percent = upgrade ? upgrade->percent : 0;
  GameManagerCS* manager = Manager();
  GameObject* tank = manager ? manager->selectedTank.get() : nullptr;
  GameAssets* assets = GameAssets::Instance.get();

  if (name == "Fast Reload") {
    if (PlayerGunController* gun = CurrentGun()) {
      float t = gun->gunTimeReload;
      gun->gunTimeReload = t - t * percent / 100;
      reloadTime = gun->gunTimeReload;
    }
  } else if (name == "Power Increase") {
    if (PlayerGunController* gun = CurrentGun()) {
      float d = gun->gunDamage;
      gun->gunDamage = std::nearbyint(d + d * percent / 100);
    }
  } else if (name == "Shield") {
    if (!assets || !assets->shield || !tank) {
      Log::Info("UIManager: \"Shield\" used; no shield template yet");
      return;
    }
    Transform* holder =
        tank->transform()->childCount() > 1 ? tank->transform()->GetChild(1) : tank->transform();
    shield = Instantiate(assets->shield, tank->transform()->position(), 0, holder);
  } else if (name == "Air Strike" || name == "Repair Kit") {
    // Off the left edge of the screen, at the height of a point 5 units above the tank.
    Vector2 start;
    Canvas* canvas = GetComponent<Canvas>();
    Camera* cam = Camera::main();
    if (canvas && cam && tank) {
      float s = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
      Vector2 size = canvas->size();
      Vector3 above = tank->transform()->position() + Vector3{0, 5, 0};
      float fromBottom = Canvas::ScreenSize().y - cam->WorldToScreenPoint(above).y;
      start = Vector2{-1000 / s - size.x / 2, fromBottom / s - size.y / 2};
    }
    if (name == "Air Strike") Log::Info("UIManager: air strike from ", start.x, ", ", start.y);
    if (!assets || !assets->airplane) {
      Log::Info("UIManager: \"", name, "\" used; no airplane template yet");
      return;
    }
    airplane = Instantiate(assets->airplane, transform());
    if (auto* plane = airplane->GetComponent<Airplane>()) {
      plane->repairKit = name == "Repair Kit";
      plane->percent = percent;
    }
    if (auto* rt = dynamic_cast<RectTransform*>(airplane->transform()))
      rt->anchoredPosition = start;
    else
      airplane->transform()->localPosition = Vector3{start.x, start.y, 0};
  }
}

void UIManager::UndoBoosterEffect(const std::string& name) {
  const TankPowerItem* power = SelectedPowerLevel();
  if (name == "Fast Reload") {
    if (!power) return;
    if (PlayerGunController* gun = CurrentGun()) gun->gunTimeReload = power->gunReloadTime;
    reloadTime = power->gunReloadTime;
  } else if (name == "Power Increase") {
    if (!power) return;
    if (PlayerGunController* gun = CurrentGun()) gun->gunDamage = power->gunDamage;
  } else if (name == "Shield") {
    if (!shield) return;
    if (auto* s = shield->GetComponent<Shield>())
      s->DecreaseShieldScale();  // shrinks away and removes itself
    else
      Destroy(shield.get());
  }
}

const BoosterItem* UIManager::ActiveBoosterItem() const {
  if (!Booster_DB || activateBoosterIndex < 0 ||
      activateBoosterIndex >= static_cast<int>(Booster_DB->boosterItems.size()))
    return nullptr;
  return &Booster_DB->boosterItems[static_cast<size_t>(activateBoosterIndex)];
}

const Upgrade* UIManager::CurrentUpgrade(int k) const {
  if (!Booster_DB || !Game_DB || k < 0 || k >= static_cast<int>(Booster_DB->boosterItems.size()))
    return nullptr;
  int sel = Game_DB->selectedTank;
  if (sel < 0 || sel >= static_cast<int>(Game_DB->tankItems.size())) return nullptr;
  const auto& boosters = Game_DB->tankItems[static_cast<size_t>(sel)].tankBoosters;
  int level =
      k < static_cast<int>(boosters.size()) ? boosters[static_cast<size_t>(k)].upgradeLVL : 0;
  const auto& upgrades = Booster_DB->boosterItems[static_cast<size_t>(k)].upgrade;
  if (upgrades.empty()) return nullptr;
  level = std::clamp(level, 0, static_cast<int>(upgrades.size()) - 1);
  return &upgrades[static_cast<size_t>(level)];
}

const TankPowerItem* UIManager::SelectedPowerLevel() const {
  if (!Game_DB || !Tank_DB) return nullptr;
  int sel = Game_DB->selectedTank;
  if (sel < 0 || sel >= static_cast<int>(Game_DB->tankItems.size()) ||
      sel >= static_cast<int>(Tank_DB->tankDataItems.size()))
    return nullptr;
  const auto& levels = Tank_DB->tankDataItems[static_cast<size_t>(sel)].tankPowerItems;
  int power = Game_DB->tankItems[static_cast<size_t>(sel)].unlockPower;
  if (power < 0 || power >= static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(power)];
}

PlayerGunController* UIManager::CurrentGun() const {
  GameManagerCS* manager = Manager();
  GameObject* tank = manager ? manager->selectedTank.get() : nullptr;
  return tank ? tank->GetComponentInChildren<PlayerGunController>(true) : nullptr;
}

void UIManager::SetCellsInteractable(bool on) {
  for (auto& cell : cells_)
    if (cell)
      if (auto* button = cell->GetComponent<Button>()) button->interactable = on;
}

void UIManager::SetCellChild(int cell, int child, bool on) {
  if (cell < 0 || cell >= static_cast<int>(cells_.size()) || !cells_[static_cast<size_t>(cell)])
    return;
  Transform* t = cells_[static_cast<size_t>(cell)]->transform();
  if (child < t->childCount()) t->GetChild(child)->gameObject()->SetActive(on);
}

// --- end of battle ---------------------------------------------------------------------------

void UIManager::EndGame() {
  StartRoutine(EndGameSequence());
}

Routine UIManager::EndGameSequence() {
  GameManagerCS* manager = Manager();
  if (!manager) co_return;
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
  co_await WaitForSeconds(0.7f);

  if (crossFade) crossFade->SetTrigger("End");
  GlobalManager* global = GlobalManager::Instance.get();
  bool story = !global || global->selectGameMode == GlobalManager::GameMode::Story;
  if (!story) {
    if (title) title->SetActive(false);
    co_await WaitForSeconds(0.3f);
  } else {
    if (levelTitleText) {
      SmartArguments args;
      args.Set("level", global ? global->selectLevel : 1);
      levelTitleText->text =
          LocalizationSettings::GetLocalizedString("battle", "level_title", args);
    }
    co_await WaitForSeconds(0.1f);
    if (levelTextAnim) levelTextAnim->SetTrigger("End");
    co_await WaitForSeconds(0.3f);
  }

  if (fade)
    if (auto* image = fade->GetComponent<Image>()) image->raycastTarget = false;
  co_await WaitForSeconds(0.3f);
  if (fade) fade->SetActive(false);
}

void UIManager::StartLeaving(const std::string& scene) {
  asyncOperation = SceneManager::LoadSceneAsync(scene);
  if (!asyncOperation || asyncOperation->failed) {
    // Nowhere to go (the scene is not part of this build): stay in the battle.
    Log::Warning("UIManager: scene \"", scene, "\" cannot be loaded; staying");
    asyncOperation.reset();
    return;
  }
  asyncOperation->allowSceneActivation = false;
}

void UIManager::GoToMainMenu() {
  if (asyncOperation) return;
  StartLeaving("MainMenu");
  if (!asyncOperation) return;
  // The fade waits on game time, and the pause panel may have stopped the clock.
  Time::timeScale = 1;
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
  global->levelToLoad = GlobalManager::BattleSceneName(global->selectGameMode,
                                                       global->selectLocation, global->selectLevel);
  StartLeaving(SceneManager::Exists("SceneLoader") ? "SceneLoader" : global->levelToLoad);
  if (!asyncOperation) return;
  // The transition waits on game time: a restart from the pause panel runs the clock again.
  Time::timeScale = 1;
  if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
    analytics->SendToAppmetricaLevelStart();
  if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->ShowInterstitial();
  StartRoutine(LeaveBattle());
}

void UIManager::Continue() {
  if (asyncOperation) return;
  GlobalManager* global = GlobalManager::Instance.get();
  if (!global || !Levels_DB) {
    Log::Warning("UIManager: no GlobalManager or level records; cannot continue");
    return;
  }
  using Location = GlobalManager::Location;
  auto randomFirstThree = [] { return static_cast<Location>(Random::RangeInclusive(0, 2)); };
  if (global->selectGameMode == GlobalManager::GameMode::Arcade) {
    Location next = randomFirstThree();
    while (next == global->selectLocation) next = randomFirstThree();
    global->selectLocation = next;
    global->levelToLoad = GlobalManager::BattleSceneName(GlobalManager::GameMode::Arcade, next, 1);
  } else {
    const auto* levels = Levels_DB->LevelsOf(static_cast<int>(global->selectLocation));
    int count = levels ? static_cast<int>(levels->size()) : 0;
    Location loc = global->selectLocation;
    if (loc == Location::Field || loc == Location::Desert || loc == Location::Forest) {
      if (global->selectLevel < count) {
        ++global->selectLevel;
      } else {
        global->selectLocation = static_cast<Location>(static_cast<int>(loc) + 1);
        global->selectLevel = 1;
      }
      global->levelToLoad = GlobalManager::BattleSceneName(
          GlobalManager::GameMode::Story, global->selectLocation, global->selectLevel);
    } else if (global->selectLevel < count) {
      ++global->selectLevel;
      global->levelToLoad = GlobalManager::BattleSceneName(
          GlobalManager::GameMode::Story, global->selectLocation, global->selectLevel);
    } else {
      // The story is done: on to an arcade battle, still in the story mode.
      global->selectLocation = randomFirstThree();
      global->levelToLoad = GlobalManager::BattleSceneName(GlobalManager::GameMode::Arcade,
                                                           global->selectLocation, 1);
    }
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
      analytics->SendToAppmetricaLevelStart();
  }
  StartLeaving(SceneManager::Exists("SceneLoader") ? "SceneLoader" : global->levelToLoad);
  if (!asyncOperation) return;
  Time::timeScale = 1;
  if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->ShowInterstitial();
  StartRoutine(LeaveBattle());
}

Routine UIManager::LeaveBattle() {
  if (crossFade) {
    crossFade->gameObject()->SetActive(true);
    if (auto* image = crossFade->GetComponent<Image>()) image->raycastTarget = true;
    crossFade->SetTrigger("Start");
  }
  co_await WaitForSeconds(LEAVE_FADE);

  if (!Game_DB || !Game_DB->adsDesactivate) {
    int n = PlayerPrefs::GetInt("countTransitionsToShowInterstitial", 0) + 1;
    if (n >= 2) {
      PlayerPrefs::SetInt("countTransitionsToShowInterstitial", 1);
      if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->ShowInterstitial();
    } else {
      PlayerPrefs::SetInt("countTransitionsToShowInterstitial", n);
    }
  }
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}
