/*
 * Runs the level-up show as a chain of routines over the player's record. Start opens the window
 * when a level is due; FillExp moves the bar and either folds the leftover experience and closes,
 * or calls CompleteLevel and hands over to GetPresents, which ends by starting FillExp again. The
 * record is changed and saved before the presents appear, so GetPresents only reads it.
 * boxesInFlight_ is this window's share of HeaderUI::lootBoxesCountingIn, and the two must go up
 * and down together.
 */
#include "menus/level_up.h"

#include <algorithm>
#include <cstddef>

#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "menus/scroll_tanks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/store_page.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/player_level_database.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

bool Shown(const Ref<GameObject>& go) {
  GameObject* g = go.get();
  return g && g->activeSelf();
}

void Flash(const Ref<Animator>& flash) {
  if (Animator* a = flash.get()) a->SetTrigger("Flash");
  SoundManager::PlaySound(SoundManager::Sound::claimPresents, LevelUp::PRESENTS_VOLUME);
}

}  // namespace

// Fills only the pointers still null, so records set before Awake stay in use.
void LevelUp::Awake() {
  if (!Game_DB) {
    GlobalManager* global = GlobalManager::Instance.get();
    Game_DB = global && global->Game_DB ? global->Game_DB : &RecordAssets::Game();
  }
  if (!Tank_DB) Tank_DB = &Catalogues::Shared().Tank_DB;
  if (!PlayerLevel_DB) PlayerLevel_DB = &Catalogues::Shared().PlayerLevel_DB;
}

void LevelUp::Start() {
  bool pending = Game_DB && PlayerLevel_DB &&
                 PlayerLevel_DB->LevelUpPending(Game_DB->playerLevel, Game_DB->experience,
                                                Game_DB->experienceAdd);
  if (pending)
    OpenLevelUpPanel();
  else
    Close();
}

void LevelUp::OnDisable() {
  // The boxes still flying are in the record: the header shows them in full.
  HeaderUI::lootBoxesCountingIn = std::max(0, HeaderUI::lootBoxesCountingIn - boxesInFlight_);
  // Zeroed so that a landing that still arrives after this cannot lower the header's count a
  // second time.
  boxesInFlight_ = 0;
  flight_.Kill();
  if (open_) {
    open_ = false;
    if (GlobalManager* global = GlobalManager::Instance.get())
      global->isLevelUpWindowOpened = false;
  }
}

// Levels count from 1 and the list from 0, so level 3 reads entry 2. Callers take 0 to mean that
// there is no level to fill.
float LevelUp::Threshold(int level) const {
  if (!PlayerLevel_DB || level < 1) return 0;
  const auto& levels = PlayerLevel_DB->playerLevelsItem;
  if (level > static_cast<int>(levels.size())) return 0;
  return static_cast<float>(levels[static_cast<size_t>(level - 1)].ExpToNextLevel);
}

void LevelUp::SetBackdropAlpha(float alpha) {
  if (Image* fon = imageBlackFon.get()) fon->color = Color{0, 0, 0, alpha};
}

void LevelUp::WriteLevels() {
  if (Text* t = textCurrentLevel.get()) t->text = std::to_string(Game_DB->playerLevel);
  if (Text* t = textNextLevel.get()) t->text = std::to_string(Game_DB->playerLevel + 1);
}

// Without a record or a positive threshold nothing opens; this also guards the divisions by
// threshold and the unchecked Game_DB reads below.
void LevelUp::OpenLevelUpPanel() {
  float threshold = Game_DB ? Threshold(Game_DB->playerLevel) : 0;
  if (threshold <= 0) return;
  open_ = true;
  if (GlobalManager* global = GlobalManager::Instance.get()) global->isLevelUpWindowOpened = true;
  HeaderUI::OnHeaderButtonsDesactive();

  Show(levelUpPanel, true);
  Show(LevelUpWindow, true);
  SetBackdropAlpha(BAR_BACKDROP_ALPHA);
  Show(textLevelUp, false);
  if (LocalizedLabel* line = textLevel.get()) line->gameObject()->SetActive(false);
  if (Animator* flash = flashAnimator.get()) flash->gameObject()->SetActive(false);
  Show(lootBoxImage, false);
  Show(newTankParent, false);
  Show(rays, false);
  WriteLevels();

  // With 80 experience, 50 collected and a threshold of 100, the target is 1.3 while the bar
  // starts at 0.8.
  fillAmount = (Game_DB->experience + Game_DB->experienceAdd) / threshold;
  // The bar starts from the experience counted before the battles.
  if (Image* bar = imageFillExp.get())
    bar->fillAmount = std::clamp(Game_DB->experience / threshold, 0.0f, 1.0f);
  StartRoutine(FillExp(OPEN_LEAD_IN));
}

Routine LevelUp::FillExp(float time) {
  co_await WaitForSeconds(time);
  Image* bar = imageFillExp.get();
  float start = bar ? bar->fillAmount : 0;
  if (fillAmount <= start) {
    FoldExperience();
    co_await WaitForSeconds(CLOSE_DELAY);
    Close();
    co_return;
  }
  SoundManager::PlaySound(SoundManager::Sound::levelUpFill, FILL_VOLUME);
  // The bar stops at full even for a target of 1.3; from 0.8 each of the 40 steps adds 0.005. The
  // last step takes end itself, so rounding cannot leave the bar short.
  float end = std::min(fillAmount, 1.0f);
  float step = (end - start) / FILL_STEPS;
  for (int i = 0; i <= FILL_STEPS; ++i) {
    if (Image* b = imageFillExp.get())
      b->fillAmount = i == FILL_STEPS ? end : start + step * static_cast<float>(i);
    co_await WaitForSeconds(FILL_STEP_SECONDS);
  }
  // A level is complete only when the experience reaches its whole threshold.
  if (PlayerLevel_DB->LevelUpPending(Game_DB->playerLevel, Game_DB->experience,
                                     Game_DB->experienceAdd)) {
    CompleteLevel();
    StartRoutine(GetPresents());
    co_return;
  }
  FoldExperience();
  co_await WaitForSeconds(CLOSE_DELAY);
  // Must come before Close(), which looks at this screen to decide whether to run
  // CheckForOpenedWindows().
  if (!PlayerPrefs::HasKey(StorePage::RATE_US_KEY)) Show(screenRateUs, true);
  Close();
}

void LevelUp::CompleteLevel() {
  Game_Database& game = *Game_DB;
  game.playerLevel += 1;
  // The rest carries over: experience + experienceAdd drops by exactly the level's threshold,
  // taken from the collected experience first.
  float spent = Threshold(game.playerLevel - 1);
  // With a threshold of 100, 80 experience and 50 collected become 30 and 0; 80 and 150 become 80
  // and 50. Either way the sum falls by 100.
  if (game.experienceAdd <= spent) {
    game.experience -= spent - game.experienceAdd;
    game.experienceAdd = 0;
  } else {
    game.experienceAdd -= spent;
  }
  game.smallLootBoxCount += 1;

  presentedTank_ = -1;
  // The tank list counts from 0, so reaching level 5 opens tank 4. An index outside the record or
  // the catalogue gives no tank, and one already open is not presented again.
  int tank = game.playerLevel - 1;
  bool inCatalogue = Tank_DB && tank < static_cast<int>(Tank_DB->tankDataItems.size());
  if (tank < 0 || tank >= static_cast<int>(game.tankItems.size()) || !inCatalogue) {
    Log::Info("LevelUp: level ", game.playerLevel, " has no tank to open (tank ", tank,
              " is not in the tank list)");
  } else if (!game.tankItems[static_cast<size_t>(tank)].isOpened) {
    game.tankItems[static_cast<size_t>(tank)].isOpened = true;
    presentedTank_ = tank;
  }
  GameDataManager::OnSaveData();

  // The header shows the new box once it has flown there.
  ++boxesInFlight_;
  // Both counts go up before the header is told, so its refresh already finds the box marked as on
  // its way.
  ++HeaderUI::lootBoxesCountingIn;
  HeaderUI::OnChangeValueHeaderUI();
  HeaderUI::OnChangeLootBoxHeaderUI();
  if (presentedTank_ >= 0) ScrollTanks::OnTankChanged();

  WriteLevels();
  // The level has gone up, so this is the next level's threshold: a rest of 30 against 200 gives
  // 0.15. Past the end of the catalogue it is 0, and the next FillExp folds the rest and closes.
  float threshold = Threshold(game.playerLevel);
  fillAmount = threshold > 0 ? (game.experience + game.experienceAdd) / threshold : 0;
  if (Image* bar = imageFillExp.get()) bar->fillAmount = 0;
}

// Clearing experienceAdd after adding it keeps the same experience from being counted again at the
// next start.
void LevelUp::FoldExperience() {
  Game_DB->experience += Game_DB->experienceAdd;
  Game_DB->experienceAdd = 0;
  GameDataManager::OnSaveData();
}

void LevelUp::LandLootBox() {
  boxLanded_ = true;
  if (boxesInFlight_ > 0) {
    --boxesInFlight_;
    HeaderUI::lootBoxesCountingIn = std::max(0, HeaderUI::lootBoxesCountingIn - 1);
  }
  HeaderUI::OnChangeLootBoxHeaderUI();
  SoundManager::PlaySound(SoundManager::Sound::lootBoxAdd, LOOT_BOX_VOLUME);
}

Routine LevelUp::GetPresents() {
  Show(LevelUpWindow, false);
  SetBackdropAlpha(PRESENTS_BACKDROP_ALPHA);
  Show(textLevelUp, false);
  if (LocalizedLabel* line = textLevel.get()) {
    line->entry.SetArgument("level", Game_DB->playerLevel);
    line->gameObject()->SetActive(true);
  }
  if (Animator* flash = flashAnimator.get()) {
    flash->gameObject()->SetActive(true);
    flash->transform()->SetAsLastSibling();
  }
  if (GameObject* r = rays.get()) {
    r->SetActive(true);
    r->transform()->SetLocalScale({RAYS_SCALE, RAYS_SCALE, 1});
  }
  Flash(flashAnimator);

  co_await WaitForSeconds(FIRST_FLASH_SECONDS);
  Flash(flashAnimator);
  co_await WaitForSeconds(BOX_REVEAL_SECONDS);
  Show(lootBoxImage, true);
  if (LocalizedLabel* line = textLevel.get()) line->gameObject()->SetActive(false);

  co_await WaitForSeconds(BOX_HOLD_SECONDS);
  SoundManager::PlaySound(SoundManager::Sound::lootBoxGet, LOOT_BOX_VOLUME);
  boxLanded_ = false;
  GameObject* from = lootBoxImage.get();
  Transform* to = lootBoxTarget.get();
  GameObject* box = lootBox.get() && from ? Instantiate(lootBox.get(), transform()) : nullptr;
  if (box && to) {
    box->SetActive(true);
    if (auto* rect = dynamic_cast<RectTransform*>(from->transform())) rect->SyncChain();
    if (auto* rect = dynamic_cast<RectTransform*>(to)) rect->SyncChain();
    box->transform()->SetPosition(from->transform()->position());
    Ref<GameObject> flying = box;
    // The callback holds Refs and checks them, as the copy or this window may be gone when the
    // flight ends.
    Ref<LevelUp> self = this;
    flight_ = Tween::Move(box, to->position(), LOOT_BOX_FLIGHT)
                  .SetEase(easeType)
                  .OnComplete([self, flying] {
                    if (GameObject* f = flying.get()) Destroy(f);
                    if (LevelUp* l = self.get()) l->LandLootBox();
                  });
    TweenHandle flight = flight_;
    // The wait also ends when the tween stops without completing; the box is then landed here, so
    // the header's count is not left one behind.
    auto arrived = [this, flight] { return boxLanded_ || !flight.active(); };
    co_await WaitUntil(arrived);
    if (!boxLanded_) LandLootBox();
  } else {
    // With no copy or no target the flight's time is still waited out, and the box lands with its
    // sound and count as usual.
    if (box) Destroy(box);
    co_await WaitForSeconds(LOOT_BOX_FLIGHT);
    LandLootBox();
  }

  if (presentedTank_ >= 0) {
    co_await WaitForSeconds(TANK_DELAY);
    Flash(flashAnimator);
    co_await WaitForSeconds(TANK_REVEAL_SECONDS);
    GameObject* parent = newTankParent.get();
    if (buildTankModel && parent) newTank = buildTankModel(presentedTank_, parent->transform());
    Show(lootBoxImage, false);
    Show(newTankParent, true);
  }

  co_await WaitForSeconds(PRESENTS_HOLD_SECONDS);
  if (GameObject* r = rays.get()) Tween::Scale(r, {0, 0, 1}, RAYS_SHRINK_SECONDS);
  co_await WaitForSeconds(BACK_TO_BAR_SECONDS);
  Show(LevelUpWindow, true);
  SetBackdropAlpha(BAR_BACKDROP_ALPHA);
  Show(textLevelUp, true);
  if (LocalizedLabel* line = textLevel.get()) line->gameObject()->SetActive(true);
  if (Animator* flash = flashAnimator.get()) flash->gameObject()->SetActive(false);
  Show(newTankParent, false);
  Show(lootBoxImage, false);
  if (GameObject* r = rays.get()) {
    // The shrink lasts 1 s and only 0.8 s have been waited, so it is stopped before the rays are
    // hidden.
    Tween::Kill(r);
    r->SetActive(false);
  }
  if (GameObject* model = newTank.get()) Destroy(model);
  newTank.reset();
  presentedTank_ = -1;
  StartRoutine(FillExp(PRESENTS_LEAD_IN));
}

// Start also calls this with nothing opened, so it must work from either state: it unlocks the
// header and lets CheckForOpenedWindows run even when no level was due.
void LevelUp::Close() {
  open_ = false;
  GlobalManager* global = GlobalManager::Instance.get();
  if (global) global->isLevelUpWindowOpened = false;
  HeaderUI::OnHeaderButtonsActive();
  Show(levelUpPanel, false);
  // With the rate-us screen up, the daily calendar waits until it closes.
  if (global && !Shown(screenRateUs)) global->CheckForOpenedWindows();
}

void LevelUp::RateUs() {
  if (HeaderUI* h = header.get())
    h->RateUs();
  else
    StorePage::RateUs();
  CloseRateUs();
}

void LevelUp::CloseRateUs() {
  // Read before hiding, so that a call with the screen already hidden does not run the check
  // again. While the window is still open the check is left to Close().
  bool wasShown = Shown(screenRateUs);
  Show(screenRateUs, false);
  GlobalManager* global = GlobalManager::Instance.get();
  if (wasShown && global && !open_) global->CheckForOpenedWindows();
}
