/*
 * Polls the cart each frame and pushes its state into the widgets, writing a label only when the
 * shown value changes. Locale events enter through LocaleChanged, which rewrites the reload label
 * itself and invalidates the speed so that Update redoes it. Keyboard steps keep two positions,
 * one for the panel's widgets and one for an open language list.
 */
#include "samples/demo_panel_controller.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "samples/demo_cart.h"

// Adding count before the second remainder is needed because % keeps the sign of a negative left
// side: from 0 by -1 with 5 widgets, -1 % 5 is -1, then 4. With nothing chosen, a backward step
// starts at the last widget.
int DemoPanelController::StepFocus(int current, int delta, int count) {
  if (count <= 0) return -1;
  if (current < 0) return delta >= 0 ? 0 : count - 1;
  return ((current + delta) % count + count) % count;
}

void DemoPanelController::Awake() {
  // The labels follow the language and the speed argument on their own.
  speed_.StringChanged.Add(this, [this](const std::string& t) {
    if (speedLabel) speedLabel->text = t;
  });
}

void DemoPanelController::OnEnable() {
  LocalizationSettings::SelectedLocaleChanged.Add(this, &DemoPanelController::LocaleChanged);
}

void DemoPanelController::OnDisable() {
  LocalizationSettings::SelectedLocaleChanged.Remove(this);
}

// A speed of -1 can't come from a magnitude, so it forces the next Update with a cart to write the
// readout.
void DemoPanelController::LocaleChanged(const Locale&) {
  if (languageDropdown)
    languageDropdown->SetValueWithoutNotify(LocalizationSettings::SelectedLocaleIndex());
  // Texts that are not plain labels are written again at once.
  shownSpeed_ = -1;
  if (reloadLabel) reloadLabel->text = (shownReady_ ? ready_ : reloading_).GetLocalizedString();
}

void DemoPanelController::Update() {
  if (cart) {
    float p = cart->reloadProgress();
    if (reloadShade) reloadShade->fillAmount = 1 - p;
    bool ready = p >= 1;
    // shownReady_ starts false, so a cart that begins unloaded would look unchanged; the empty
    // test gets the first text written.
    if (reloadLabel && (ready != shownReady_ || reloadLabel->text.empty())) {
      shownReady_ = ready;
      reloadLabel->text = (ready ? ready_ : reloading_).GetLocalizedString();
    }
    float v = cart->hull ? cart->hull->velocity().magnitude() : 0;
    // Units per second become km/h: 10 gives 36.
    int kmh = static_cast<int>(std::lround(v * 3.6f));
    if (kmh != shownSpeed_) {
      shownSpeed_ = kmh;
      speed_.SetArgument(0, kmh);
      if (speedLabel) speedLabel->text = speed_.GetLocalizedString();
    }
  }

  if (previousKey_.Pressed()) StepKeyboardFocus(-1);
  if (nextKey_.Pressed()) StepKeyboardFocus(1);
  if (focus_ >= 0 && focus_ < static_cast<int>(focusOrder.size())) {
    if (auto* slider = dynamic_cast<Slider*>(focusOrder[static_cast<size_t>(focus_)].get())) {
      float dir =
          (Input::GetButton("Right") ? 1.0f : 0.0f) - (Input::GetButton("Left") ? 1.0f : 0.0f);
      // Unscaled time keeps the slider usable at any game speed: 0.6 of value per real second.
      // Holding both keys cancels out.
      if (dir != 0) slider->SetValue(slider->value() + dir * 0.6f * Time::unscaledDeltaTime);
    }
  }
}

void DemoPanelController::StepKeyboardFocus(int delta) {
  EventSystem* es = EventSystem::current();
  if (!es) return;
  // An open language list is walked item by item.
  if (languageDropdown && languageDropdown->isExpanded()) {
    std::vector<Button*> items = languageDropdown->itemButtons();
    listFocus_ = StepFocus(listFocus_, delta, static_cast<int>(items.size()));
    if (listFocus_ >= 0)
      es->SetSelectedGameObject(items[static_cast<size_t>(listFocus_)]->gameObject());
    // focus_ is left alone, so stepping resumes from the same widget once the list closes.
    return;
  }
  listFocus_ = -1;
  focus_ = StepFocus(focus_, delta, static_cast<int>(focusOrder.size()));
  if (focus_ >= 0 && focusOrder[static_cast<size_t>(focus_)])
    es->SetSelectedGameObject(focusOrder[static_cast<size_t>(focus_)]->gameObject());
}
