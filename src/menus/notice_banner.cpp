/*
 * Shows queued notices one at a time, each for SHOW_SECONDS. ShowNext runs on start, when a notice
 * arrives and after each dismissal, and does nothing while one is showing, so a new notice waits
 * its turn.
 */
#include "menus/notice_banner.h"

#include "menus/localized_label.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "state/game_data_manager.h"

namespace {
const char* SaveNoticeKey(GameDataManager::SaveNotice kind) {
  switch (kind) {
    case GameDataManager::SaveNotice::Restored:
      return "save_restored";
    case GameDataManager::SaveNotice::StartedAfresh:
      return "save_started_afresh";
    case GameDataManager::SaveNotice::NotSaving:
      return "save_not_saving";
  }
  return "save_restored";
}
}  // namespace

void NoticeBanner::Post(const std::string& key, const std::string& detail) {
  posted_.push_back({key, detail});
  // With no banner enabled the notice stays queued until a later one starts.
  if (NoticeBanner* banner = instance_.get()) banner->ShowNext();
}

void NoticeBanner::OnEnable() {
  instance_ = this;
  GameDataManager::OnSaveNotice.Add(this, &NoticeBanner::ShowNext);
}

void NoticeBanner::OnDisable() {
  // Another banner may have taken the place already, and then it must stay.
  if (instance_.get() == this) instance_.reset();
  GameDataManager::OnSaveNotice.Remove(this);
}

void NoticeBanner::Start() {
  // A notice can arrive between OnEnable and Start, and its panel must not be hidden.
  if (!showing_ && panel) panel->SetActive(false);
  ShowNext();
}

void NoticeBanner::Update() {
  if (!showing_) return;
  // Unscaled time, so the notice still runs out while the game's time is stopped.
  shownFor_ += Time::unscaledDeltaTime;
  if (shownFor_ >= SHOW_SECONDS) Dismiss();
}

void NoticeBanner::Dismiss() {
  showing_ = false;
  if (panel) panel->SetActive(false);
  ShowNext();
}

void NoticeBanner::ShowNext() {
  if (showing_) return;
  Notice next;
  auto& saves = GameDataManager::pendingNotices;
  // Save notices go ahead of posted ones, however long those have waited.
  if (!saves.empty()) {
    next = {SaveNoticeKey(saves.front().kind), saves.front().detail};
    saves.erase(saves.begin());
  } else if (!posted_.empty()) {
    next = posted_.front();
    posted_.erase(posted_.begin());
  } else {
    return;
  }
  if (LocalizedLabel* label = text.get()) {
    label->entry.SetArgument(0, next.detail);
    label->Bind(TABLE, next.key);
  }
  if (panel) panel->SetActive(true);
  showing_ = true;
  shownFor_ = 0;
}
