/*
 * Feeds one strip from the queue GameDataManager::pendingNotices: the save event, Start and
 * Dismiss each call ShowNext, which takes a notice only while none is up, and Update ends a notice
 * through Dismiss. The queue lives outside this component, so notices already waiting when it
 * starts are shown as well.
 */
#include "menus/save_notice_banner.h"

#include "menus/localized_label.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "state/game_data_manager.h"

void SaveNoticeBanner::OnEnable() {
  GameDataManager::OnSaveNotice.Add(this, &SaveNoticeBanner::ShowNext);
}

void SaveNoticeBanner::OnDisable() {
  GameDataManager::OnSaveNotice.Remove(this);
}

void SaveNoticeBanner::Start() {
  // A save event between OnEnable and Start may have put a notice up already; the strip must then
  // stay on.
  if (!showing_ && panel) panel->SetActive(false);
  ShowNext();
}

void SaveNoticeBanner::Update() {
  if (!showing_) return;
  shownFor_ += Time::unscaledDeltaTime;
  if (shownFor_ >= SHOW_SECONDS) Dismiss();
}

void SaveNoticeBanner::Dismiss() {
  showing_ = false;
  if (panel) panel->SetActive(false);
  ShowNext();
}

void SaveNoticeBanner::ShowNext() {
  auto& waiting = GameDataManager::pendingNotices;
  if (showing_ || waiting.empty()) return;
  // Copied out first, because the erase below destroys the queue's own element.
  GameDataManager::Notice notice = waiting.front();
  waiting.erase(waiting.begin());
  const char* key = "save_restored";
  if (notice.kind == GameDataManager::SaveNotice::StartedAfresh) key = "save_started_afresh";
  if (notice.kind == GameDataManager::SaveNotice::NotSaving) key = "save_not_saving";
  if (LocalizedLabel* label = text.get()) {
    label->entry.SetArgument(0, notice.detail);
    label->Bind(TABLE, key);
  }
  if (panel) panel->SetActive(true);
  showing_ = true;
  shownFor_ = 0;
}
