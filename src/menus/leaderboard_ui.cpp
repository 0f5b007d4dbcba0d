/*
 * Runs the leaderboard screen with its field for renaming the player. Open wires the controls
 * once, lends the screen's panels to PlayFabManager and has it fill the board. A confirmed name
 * goes through ConfirmName to the manager, and the outcome returns through OnNameUpdated to
 * NameUpdated, which refreshes the field and the player's row or starts the shake that Update
 * plays out. The name shown is read from PlayerPrefs each time, so a refused edit falls back to
 * the stored one.
 */
#include "menus/leaderboard_ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/playfab_manager.h"
#include "services/ui_leaderboard_item.h"
#include "sound/sound_manager.h"

namespace {
constexpr Color FLASH{1.0f, 0.55f, 0.52f, 1};
}

std::string LeaderboardUI::StoredName() {
  return PlayerPrefs::GetString("PlayerName", "Player");
}

void LeaderboardUI::Wire() {
  // Once, on the first opening: the builder hands over the field and the button after it adds
  // this component.
  if (wired_) return;
  wired_ = true;
  // The listeners are not removed again, so they hold a checked reference instead of the bare
  // pointer and do nothing once this component is gone.
  Ref<LeaderboardUI> self = this;
  if (InputField* field = inputName.get()) {
    field->characterLimit = PlayFabManager::NAME_LIMIT;
    field->onValueChanged.AddListener([](const std::string& text) {
      if (PlayFabManager* m = PlayFabManager::Instance.get()) m->inputName = text;
    });
    field->onSubmit.AddListener([self](const std::string&) {
      if (LeaderboardUI* w = self.get()) w->ConfirmName();
    });
  }
  if (Button* save = btnSaveName.get())
    save->onClick.AddListener([self] {
      if (LeaderboardUI* w = self.get()) w->ConfirmName();
    });
}

void LeaderboardUI::OnEnable() {
  PlayFabManager::OnNameUpdated.Add(this, &LeaderboardUI::NameUpdated);
}

void LeaderboardUI::OnDisable() {
  PlayFabManager::OnNameUpdated.Remove(this);
  // A shake cut off by closing does not resume: the next Update after reopening finds zero left
  // and puts the field at rest.
  shakeLeft_ = 0;
}

void LeaderboardUI::Open(const std::string& page) {
  Wire();
  MenuWindow::Open(page);
  PlayFabManager* manager = PlayFabManager::Instance.get();
  if (InputField* field = inputName.get()) {
    field->SetTextWithoutNotify(StoredName());
    if (manager)
      field->characterLimit =
          manager->inputNameLimit > 0 ? manager->inputNameLimit : PlayFabManager::NAME_LIMIT;
  } else if (Text* t = txtOwnName.get()) {
    t->text = StoredName();
  }
  if (GameObject* o = loaderName.get()) o->SetActive(false);
  if (!manager) {
    if (Button* save = btnSaveName.get()) save->interactable = false;
    if (GameObject* o = loadingLeaderboard.get()) o->SetActive(false);
    if (GameObject* o = offlineNotice.get()) o->SetActive(true);
    return;
  }
  // The field was filled without notifying its listener, so the manager's copy of the name is set
  // here by hand.
  if (InputField* field = inputName.get()) manager->inputName = field->text();
  manager->loaderName = loaderName;
  if (Button* save = btnSaveName.get()) {
    // Open runs on each visit while the manager keeps its list; the search stops the same button
    // from being added twice.
    bool listed = std::any_of(manager->loginItems.begin(), manager->loginItems.end(),
                              [save](const Ref<Button>& b) { return b.get() == save; });
    if (!listed) manager->loginItems.emplace_back(save);
  }
  manager->AfterLoginSteps(PlayFabManager::IsClientLoggedIn());
  manager->leaderboardPanel = leaderboardPanel;
  manager->loadingLeaderboard = loadingLeaderboard;
  manager->offlineNotice = offlineNotice;
  manager->defaultAvatar = defaultAvatar;
  manager->CollectRows();
  manager->ShowLeaderboard();
}

void LeaderboardUI::ConfirmName() {
  InputField* field = inputName.get();
  if (!field) return;
  field->DeactivateInputField();
  const std::string name = field->text();
  // A refused name restores the stored one and shakes; an unchanged one ends quietly below,
  // without a request.
  if (!PlayFabManager::IsValidName(name)) {
    field->SetText(StoredName());
    Shake();
    return;
  }
  if (name == StoredName()) return;
  PlayFabManager* manager = PlayFabManager::Instance.get();
  if (!manager || !PlayFabManager::IsClientLoggedIn()) return;
  if (GameObject* o = loaderName.get(); o && o->activeSelf()) return;  // one rename at a time
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, 0.3f);
  manager->inputName = name;
  manager->UpdateName();
}

void LeaderboardUI::NameUpdated(bool ok) {
  InputField* field = inputName.get();
  if (!ok) {
    // While the player is typing again, the field is left alone so that a late answer does not
    // wipe the new text.
    if (field && !field->isFocused()) field->SetText(StoredName());
    Shake();
    return;
  }
  if (field && !field->isFocused()) field->SetTextWithoutNotify(StoredName());
  PlayFabManager* manager = PlayFabManager::Instance.get();
  if (!manager || !IsOpen()) return;
  // The player's own row shows the new name at once, and the board read again confirms it.
  for (Ref<UILeaderboardItem>& row : manager->lstLeader)
    if (UILeaderboardItem* r = row.get(); r && r->bgImage && r->bgImage->activeSelf())
      if (Text* name = r->txtName.get()) name->text = StoredName();
  manager->ShowLeaderboard();
}

void LeaderboardUI::Shake() {
  InputField* field = inputName.get();
  RectTransform* rt = field ? dynamic_cast<RectTransform*>(field->transform()) : nullptr;
  if (!rt) return;
  // The resting x is taken only once: a second shake can begin mid-swing, and reading it then
  // would leave the field shifted for good.
  if (!fieldXKnown_) {
    fieldX_ = rt->anchoredPosition.x;
    fieldXKnown_ = true;
  }
  shakeLeft_ = SHAKE_SECONDS;
  SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, 0.3f);
}

void LeaderboardUI::Update() {
  if (GameObject* spinner = loaderSpinner.get(); spinner && spinner->activeInHierarchy())
    spinner->transform()->Rotate(-SPINNER_DEGREES_PER_SECOND * Time::unscaledDeltaTime);
  InputField* field = inputName.get();
  if (!field || !fieldXKnown_) return;
  auto* rt = dynamic_cast<RectTransform*>(field->transform());
  Graphic* face = field->targetGraphic.get();
  if (shakeLeft_ > 0) shakeLeft_ = std::max(0.0f, shakeLeft_ - Time::unscaledDeltaTime);
  // A swing that dies away, and a red that fades back to the field's own colour.
  float k = shakeLeft_ / SHAKE_SECONDS;
  // k falls from 1 to 0 and shrinks the swing and the tint together: halfway, k is 0.5 and green,
  // with FLASH at 0.55, is 0.775. With no time left the swing is 0, so the last step lands exactly
  // on fieldX_.
  float swing = std::sin((SHAKE_SECONDS - shakeLeft_) * 48.0f) * SHAKE_SWING * k;
  if (rt) rt->anchoredPosition = {fieldX_ + swing, rt->anchoredPosition.y};
  if (face) face->color = {1 + (FLASH.r - 1) * k, 1 + (FLASH.g - 1) * k, 1 + (FLASH.b - 1) * k, 1};
}
