/*
 * Builds the cells for the booster slots and carries a press through to the effect. Activate
 * stores the choice in the overlay's fields, and ActivateChosen reads it back, counts the use,
 * locks the cells and applies the effect. Two clocks then run apart: Tick counts down the lock
 * shared by the cells, while each timed booster has its own Countdown routine that undoes its
 * effect at the end. The battle manager holds the use count and the flag that a timed booster is
 * active. Build must run first, or no slot can be matched to a cell.
 */
#include "battle/hud/booster_bar.h"

#include <algorithm>
#include <cmath>

#include "battle/game_manager_cs.h"
#include "battle/hud/booster_effect.h"
#include "battle/hud/ui_manager.h"
#include "battle/player_gun_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/render/art_library.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/button_extension.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/applovin_manager.h"
#include "state/booster_database.h"
#include "state/game_state.h"

namespace {

GameManagerCS* Manager() {
  return GameManagerCS::Instance.get();
}

const TankItem* SelectedTankItem(const Game_Database* game) {
  if (!game || game->selectedTank < 0 ||
      game->selectedTank >= static_cast<int>(game->tankItems.size()))
    return nullptr;
  return &game->tankItems[static_cast<size_t>(game->selectedTank)];
}

// The booster's icon, rasterised for the size it is drawn at (canvas units) at the output's
// density, so it is never filtered down.
SpritePtr IconSprite(const std::string& art, Vector2 drawn) {
  // An output 1080 lines high counts as density 1, so a 96 unit icon on a 2160 line output is
  // drawn 192 pixels wide. The floors keep the density at 0.25 or more and each side at least one
  // pixel.
  float density = std::max(0.25f, static_cast<float>(RenderSystem::outputHeight()) / 1080.0f);
  int w = std::max(1, static_cast<int>(std::lround(drawn.x * density)));
  int h = std::max(1, static_cast<int>(std::lround(drawn.y * density)));
  auto sprite = std::make_shared<Sprite>();
  sprite->name = art;
  sprite->texture = ArtLibrary::GetTexture(art, w, h);
  sprite->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  // Grows with the texture so that the icon keeps its size: 192 pixels for 96 units gives 200
  // pixels per unit, and 192 / 200 is the same 0.96 as 96 / 100.
  sprite->pixelsPerUnit = 100 * static_cast<float>(w) / std::max(1.0f, drawn.x);
  return sprite;
}

const BoosterEffect* EffectOf(const std::string& name) {
  const BoosterEffect* effect = BoosterEffect::Find(name);
  if (!effect) Log::Debug("UIManager: booster \"", name, "\" has no effect in battle");
  return effect;
}

}  // namespace

BoosterBar::BoosterBar(UIManager& hud) : hud_(hud) {}

void BoosterBar::Build() {
  // Cells follow the slots left to right (the first named booster in the leftmost cell, which
  // key 1 presses); empty slots and unknown names get no cell, so slotCell_ remembers where
  // each slot went.
  cells_.clear();
  const TankItem* tank = SelectedTankItem(hud_.Game_DB);
  const std::vector<std::string> slots = tank ? tank->selectedBooster : std::vector<std::string>{};
  // Filled before the early returns, so CellOfSlot answers -1 for each slot when no cells get
  // built.
  slotCell_.assign(slots.size(), -1);
  if (!hud_.boosterCellTemplate || !hud_.content) {
    if (!slots.empty()) Log::Warning("UIManager: no booster cell template or row; no cells");
    return;
  }
  if (!hud_.Booster_DB) return;
  for (int i = 0; i < static_cast<int>(slots.size()); ++i)
    for (const BoosterItem& item : hud_.Booster_DB->boosterItems)
      if (item.name == slots[static_cast<size_t>(i)]) AddCell(item.image, i);
}

void BoosterBar::AddCell(const std::string& image, int slot) {
  GameObject* cell = Instantiate(hud_.boosterCellTemplate, hud_.content.get());
  Transform* t = cell->transform();
  if (t->childCount() > CELL_TIMER) {
    if (auto* icon = t->GetChild(CELL_ICON)->gameObject()->GetComponent<Image>()) {
      RectTransform* rt = icon->rectTransform();
      icon->sprite = IconSprite(image, rt ? rt->sizeDelta : Vector2{96, 96});
    }
    t->GetChild(CELL_VIDEO_MARKER)->gameObject()->SetActive(false);
    t->GetChild(CELL_TIMER)->gameObject()->SetActive(false);
  }
  // Only the first cell made for a slot is recorded, and its position is the size of cells_ before
  // the push below.
  if (slotCell_[static_cast<size_t>(slot)] < 0)
    slotCell_[static_cast<size_t>(slot)] = static_cast<int>(cells_.size());
  cells_.push_back(cell);
  Ref<UIManager> hud = &hud_;
  ButtonExtension::AddEventListener(cell->GetComponent<Button>(), slot, [hud](int pressed) {
    if (UIManager* ui = hud.get()) ui->ActivateBooster(pressed);
  });
}

int BoosterBar::CellOfSlot(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slotCell_.size())) return -1;
  return slotCell_[static_cast<size_t>(slot)];
}

void BoosterBar::Activate(int slot) {
  GameManagerCS* manager = Manager();
  if (!manager || manager->isDead || !hud_.Game_DB || !hud_.Booster_DB) return;
  const TankItem* tank = SelectedTankItem(hud_.Game_DB);
  if (!tank || slot < 0 || slot >= static_cast<int>(tank->selectedBooster.size())) return;
  const std::string& name = tank->selectedBooster[static_cast<size_t>(slot)];
  int k = hud_.Booster_DB->IndexOf(name);
  if (k < 0) return;

  // Written before the use count is looked at, because the use that needs a video only asks for it
  // here, and the choice has to remain for ActivateChosen.
  hud_.activateBoosterIndex = k;
  hud_.activeBoosterName = name;
  // The cell the slot was built into, wherever the empty slots are.
  hud_.childIndex = std::max(0, CellOfSlot(slot));

  // At counts 0 and 1 the booster is used at once, at 2 a video is asked for if one is loaded, and
  // from 3 on a press uses nothing.
  if (manager->countOfUseBoosters < FREE_BOOSTER_USES) {
    ActivateChosen();
  } else if (manager->countOfUseBoosters == FREE_BOOSTER_USES) {
    ApplovinManager* ads = ApplovinManager::instance.get();
    if (ads && ads->RewardIsLoaded()) {
      Params::adsPlacement(BOOSTER_AD_PLACEMENT);
      ads->ShowRewarded();
    }
  }
}

void BoosterBar::ActivateChosen() {
  GameManagerCS* manager = Manager();
  const int k = hud_.activateBoosterIndex;
  const Booster_Database* boosters = hud_.Booster_DB;
  if (!manager || !boosters || k < 0 || k >= static_cast<int>(boosters->boosterItems.size()))
    return;
  const BoosterItem& item = boosters->boosterItems[static_cast<size_t>(k)];
  // Raised before the comparison below, so the video markers appear with the second use, when the
  // count reaches 2.
  ++manager->countOfUseBoosters;

  if (item.withTimer) {
    // The upgrade may be null; the countdown then starts from 0 and still lasts one wait of a
    // second.
    const Upgrade* upgrade = BoosterContext::UpgradeOf(hud_.Game_DB, boosters, k);
    manager->boosterActive = true;
    StartCountdown(upgrade ? upgrade->timer : 0, k);
  } else {
    // A booster without a timer shows the wait until the cells work again on its own cell.
    ShowCooldown(-1);
    // Set only after the call above has hidden the timer of an earlier cooldown cell, whose
    // position is lost here.
    cooldownCell_ = hud_.childIndex;
    SetCellChild(cooldownCell_, CELL_TIMER, true);
  }

  SetCellsInteractable(false);
  if (manager->countOfUseBoosters == FREE_BOOSTER_USES)
    for (int c = 0; c < static_cast<int>(cells_.size()); ++c)
      SetCellChild(c, CELL_VIDEO_MARKER, true);

  if (const BoosterEffect* effect = EffectOf(hud_.activeBoosterName)) effect->Apply(Context(k));
  unlockLeft_ = UNLOCK_DELAY;
  ShowCooldown(unlockLeft_);
}

void BoosterBar::Unlock() {
  SetCellsInteractable(true);
  ShowCooldown(-1);
}

void BoosterBar::ShowCooldown(float left) {
  if (cooldownCell_ < 0) return;
  // Zero or less is the signal to hide. It also forgets the cell, so later calls return at the
  // first test until another booster without a timer is used.
  if (left <= 0) {
    SetCellChild(cooldownCell_, CELL_TIMER, false);
    cooldownCell_ = -1;
    return;
  }
  if (cooldownCell_ >= static_cast<int>(cells_.size()) ||
      !cells_[static_cast<size_t>(cooldownCell_)])
    return;
  Transform* t = cells_[static_cast<size_t>(cooldownCell_)]->transform();
  if (t->childCount() <= CELL_TIMER) return;
  if (Text* label = t->GetChild(CELL_TIMER)->gameObject()->GetComponentInChildren<Text>(true))
    label->text = std::to_string(static_cast<long long>(std::ceil(left)));
}

void BoosterBar::Tick(float seconds) {
  // The unlock after an activation is a plain delay, not a routine: stopping the boosters at the
  // end of the battle must not leave the cells locked.
  if (unlockLeft_ < 0) return;
  // With steps of 0.5 from 2, the label reads 2 at 1.5, then 1 at both 1 and 0.5, and the cells
  // unlock at 0.
  unlockLeft_ -= seconds;
  if (unlockLeft_ <= 0) {
    unlockLeft_ = -1;
    Unlock();
  } else {
    ShowCooldown(unlockLeft_);
  }
}

void BoosterBar::StartCountdown(float seconds, int k) {
  int cell = hud_.childIndex;
  SetCellChild(cell, CELL_TIMER, true);
  hud_.textBoosterTimer = nullptr;
  if (cell >= 0 && cell < static_cast<int>(cells_.size()) && cells_[static_cast<size_t>(cell)]) {
    Transform* t = cells_[static_cast<size_t>(cell)]->transform();
    if (t->childCount() > CELL_TIMER)
      hud_.textBoosterTimer =
          t->GetChild(CELL_TIMER)->gameObject()->GetComponentInChildren<Text>(true);
  }
  // Counted for each timed booster, so that the active flag falls only when the last one ends.
  ++runningTimers_;
  // Finished handles are dropped here, which keeps the list to routines Stop may still have to
  // end.
  std::erase_if(countdowns_, [](RoutineHandle h) { return !IsRoutineRunning(h); });
  countdowns_.push_back(hud_.StartRoutine(Countdown(seconds, cell, k, hud_.activeBoosterName)));
}

Routine BoosterBar::Countdown(float seconds, int cell, int k, std::string name) {
  // Each countdown keeps its own cell and booster: a second timed booster started meanwhile must
  // not have its label hidden or its effect undone by the first one's end.
  Ref<Text> label = hud_.textBoosterTimer;
  float left = seconds;
  // The body runs at least once. A time of 2.5 shows 3, 2 and 1 and ends after three waits, so a
  // part of a second counts as a whole one.
  do {
    if (label) label->text = std::to_string(static_cast<long long>(std::ceil(left)));
    co_await WaitForSeconds(1);
    left -= 1;
  } while (left > 0);

  SetCellChild(cell, CELL_TIMER, false);
  runningTimers_ = std::max(0, runningTimers_ - 1);
  if (GameManagerCS* manager = Manager()) {
    if (runningTimers_ == 0) manager->boosterActive = false;
    if (manager->countOfUseBoosters == FREE_BOOSTER_USES) SetCellsInteractable(true);
  }
  if (const BoosterEffect* effect = EffectOf(name)) effect->Undo(Context(k));
}

void BoosterBar::Stop() {
  for (RoutineHandle h : countdowns_) hud_.StopRoutine(h);
  countdowns_.clear();
  // Hides the wait label only; unlockLeft_ keeps its value, and Tick can still unlock the cells.
  ShowCooldown(-1);
  GameManagerCS* manager = Manager();
  if (manager && manager->boosterActive) {
    for (int c = 0; c < static_cast<int>(cells_.size()); ++c) SetCellChild(c, CELL_TIMER, false);
    manager->boosterActive = false;
  }
  // The stopped routines no longer reach their own decrement, so the count is cleared here.
  runningTimers_ = 0;
  if (manager && manager->countOfUseBoosters == FREE_BOOSTER_USES) SetCellsInteractable(true);
}

BoosterContext BoosterBar::Context(int k) const {
  GameManagerCS* manager = Manager();
  GameObject* tank = manager ? manager->selectedTank.get() : nullptr;
  return BoosterContext{hud_, tank,
                        tank ? tank->GetComponentInChildren<PlayerGunController>(true) : nullptr,
                        BoosterContext::UpgradeOf(hud_.Game_DB, hud_.Booster_DB, k),
                        BoosterContext::PowerLevelOf(hud_.Game_DB, hud_.Tank_DB)};
}

void BoosterBar::SetCellsInteractable(bool on) {
  for (auto& cell : cells_)
    if (cell)
      if (auto* button = cell->GetComponent<Button>()) button->interactable = on;
}

// A cell position out of range, a null cell or a child past the end is skipped, so callers can
// pass a cell position unchecked.
void BoosterBar::SetCellChild(int cell, int child, bool on) {
  if (cell < 0 || cell >= static_cast<int>(cells_.size()) || !cells_[static_cast<size_t>(cell)])
    return;
  Transform* t = cells_[static_cast<size_t>(cell)]->transform();
  if (child < t->childCount()) t->GetChild(child)->gameObject()->SetActive(on);
}
