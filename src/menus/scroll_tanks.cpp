#include "menus/scroll_tanks.h"

#include <algorithm>
#include <cmath>

#include "menus/booster.h"
#include "menus/localized_label.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

void ScrollTanks::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Tank_DB) Tank_DB = &Catalogues::Shared().Tank_DB;
}

void ScrollTanks::Start() {
  if (ScrollRect* area = scrollRect.get()) {
    bound_ = area;
    beginId_ = area->onBeginDrag.AddListener([this](const PointerEventData&) { OnBeginDrag(); });
    endId_ = area->onEndDrag.AddListener([this](const PointerEventData&) { OnEndDrag(); });
  }
  Layout();
}

void ScrollTanks::OnDestroy() {
  if (ScrollRect* area = bound_.get()) {
    area->onBeginDrag.RemoveListener(beginId_);
    area->onEndDrag.RemoveListener(endId_);
  }
}

void ScrollTanks::Layout() {
  RectTransform* cards = content.get();
  int n = cards ? cards->childCount() : 0;
  if (n > 0)
    if (auto* first = dynamic_cast<RectTransform*>(cards->GetChild(0)))
      contentChildSize = first->rect().width;
  if (auto* area = dynamic_cast<RectTransform*>(transform()->parent()))
    canvasSize = std::floor(area->rect().width);
  padding = static_cast<int>(std::floor(canvasSize / 2 - contentChildSize / 2));
  // Cards 1.5 paddings apart, in whole units.
  const int gap = padding + padding / 2;
  for (HorizontalLayoutGroup* row : {layoutGroup.get(), secondLayoutGroup.get()}) {
    if (!row) continue;
    row->padding.left = row->padding.right = padding;
    row->spacing = static_cast<float>(gap);
    if (auto* rt = dynamic_cast<RectTransform*>(row->transform()))
      LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  }

  // The roster needs two tanks for snap positions to mean anything; one sits at 0.
  pos.assign(static_cast<size_t>(std::max(n, 1)), 0.0f);
  distance = n > 1 ? 1.0f / static_cast<float>(n - 1) / fastScrool : 0;
  for (int i = 0; i < n; ++i) pos[static_cast<size_t>(i)] = distance * static_cast<float>(i);

  // A stored selection outside the roster (an old save, a shorter catalogue) shows the nearest.
  int selected = Game_DB ? Game_DB->selectedTank : 0;
  posIndex = std::clamp(selected, 0, static_cast<int>(pos.size()) - 1);
  secondPosIndex = posIndex;
  scroll_pos = distance * static_cast<float>(posIndex);
  if (Slider* s = slider.get()) s->SetValue(scroll_pos * fastScrool);
  if (Scrollbar* bar = scrollBar.get()) bar->SetValue(scroll_pos);
  // The scroll areas listen to their scrollbars only once they start: place both directly.
  if (ScrollRect* area = scrollRect.get()) area->SetHorizontalNormalizedPosition(scroll_pos);
  if (ScrollRect* second = secondScrollRect.get())
    second->SetHorizontalNormalizedPosition(scroll_pos * fastScrool);
}

int ScrollTanks::SnapInterval(float p) const {
  float half = distance / 2;
  for (size_t i = 0; i < pos.size(); ++i)
    if (pos[i] - half < p && p < pos[i] + half) return static_cast<int>(i);
  return -1;
}

int ScrollTanks::NearestTank(float p, bool tieUp) const {
  int last = static_cast<int>(pos.size()) - 1;
  if (last <= 0 || distance <= 0) return 0;
  float at = p / distance;
  float below = std::floor(at);
  float frac = at - below;
  int i = static_cast<int>(below);
  if (frac > 0.5f || (frac == 0.5f && tieUp)) ++i;
  return std::clamp(i, 0, last);
}

int ScrollTanks::ArrowOrigin(bool tieUp) const {
  int i = SnapInterval(scroll_pos);
  // On a boundary or pulled past an end no interval holds the position: start from the tank
  // the roster shows most of, so the arrow still moves one tank from what the player sees.
  return i >= 0 ? i : NearestTank(scroll_pos, tieUp);
}

void ScrollTanks::Aim(int index) {
  posIndex = index;
  secondPosIndex = posIndex;
  testBool = true;
  scroll_pos = pos[static_cast<size_t>(posIndex)];
}

void ScrollTanks::next() {
  if (pos.empty()) return;
  // Halfway between two tanks, "next" is the one on the right.
  int i = ArrowOrigin(false);
  int last = static_cast<int>(pos.size()) - 1;
  if (i < last) {
    ++i;
    SoundManager::PlaySound(SoundManager::Sound::scrollTanks, ARROW_VOLUME);
  }
  Aim(i);
}

void ScrollTanks::previous() {
  if (pos.empty()) return;
  int i = ArrowOrigin(true);
  if (i > 0) {
    --i;
    SoundManager::PlaySound(SoundManager::Sound::scrollTanks, ARROW_VOLUME);
  }
  Aim(i);
}

void ScrollTanks::OnBeginDrag() {
  scrolling = true;
  scroll = false;
}

void ScrollTanks::OnEndDrag() {
  scrolling = false;
  testBool = true;
}

void ScrollTanks::Commit() {
  if (Game_DB) Game_DB->selectedTank = posIndex;
  const auto* items = Tank_DB ? &Tank_DB->tankDataItems : nullptr;
  if (LocalizedLabel* name = textTankName.get())
    if (items && posIndex < static_cast<int>(items->size()))
      name->Bind("catalogue", (*items)[static_cast<size_t>(posIndex)].localizeTankName);
  testBool = false;
  OnTankChanged();
  Booster::OnUpdateBoosterCells();
  GameDataManager::OnSaveData();
}

void ScrollTanks::Update() {
  if (pos.empty()) return;
  Slider* s = slider.get();
  Scrollbar* bar = scrollBar.get();
  float value = s ? s->value() : scroll_pos * fastScrool;
  if (ScrollRect* second = secondScrollRect.get()) second->SetHorizontalNormalizedPosition(value);

  if (scroll) {
    float target = pos[static_cast<size_t>(posIndex)] * fastScrool;
    float t = std::min(1.0f, std::max(0.0f, Time::unscaledDeltaTime * GLIDE_RATE));
    value += (target - value) * t;
    if (s) s->SetValue(value);
    if (bar) bar->SetValue(value / fastScrool);
    if (testBool) Commit();
  }

  float barValue = bar ? bar->value() : value / fastScrool;
  if (scrolling) {
    if (s) s->SetValue(barValue * fastScrool);
    scroll_pos = barValue;
    secondPosIndex = posIndex;
  } else if (testBool) {
    if (scroll_pos != pos[static_cast<size_t>(secondPosIndex)]) {
      float p = (s ? s->value() : value) / fastScrool;
      scroll_pos = p;
      ScrollRect* area = scrollRect.get();
      if (area && std::fabs(area->velocity.x) >= FLING_SPEED) {
        if (s) s->SetValue(barValue * fastScrool);
        return;
      }
      // On an exact boundary or past either end no interval holds p: the nearest tank does,
      // so the roster always comes to rest on a tank of the list.
      int i = SnapInterval(p);
      posIndex = i >= 0 ? i : NearestTank(p);
      scroll = true;
      // The glide takes over from here; the released area's own drift would fight it.
      if (area) area->StopMovement();
    } else {
      scroll = true;
    }
  }
}
