/*
 * Two shared numbers reach the labels through an event: the setters store a number and raise it,
 * and each enabled component rewrites its labels.
 */
#include "menus/localize_text.h"

#include "menus/localized_label.h"
#include "platform/text/localization_settings.h"

void LocalizeText::SetPlayerLevel(int value) {
  playerLevel = value;
  OnSmartTextChanged();
}

void LocalizeText::SetLevel(int value) {
  level = value;
  OnSmartTextChanged();
}

void LocalizeText::OnEnable() {
  OnSmartTextChanged.Add(this, &LocalizeText::UpdateSmartString);
  LocalizationSettings::SelectedLocaleChanged.Add(
      this, Event<const Locale&>::Handler([this](const Locale&) { UpdateSmartString(); }));
  // Changes made while this was disabled were not heard, so the labels are brought up to date
  // here.
  UpdateSmartString();
}

void LocalizeText::OnDisable() {
  // Handlers are removed by the same owner they were added with.
  OnSmartTextChanged.Remove(this);
  LocalizationSettings::SelectedLocaleChanged.Remove(this);
}

void LocalizeText::UpdateSmartString() {
  // Setting an unchanged argument raises nothing: refresh so the label is written either way.
  if (LocalizedLabel* label = LocalizePlayerLevel.get()) {
    label->entry.SetArgument("playerLevel", playerLevel);
    label->entry.RefreshString();
  }
  if (LocalizedLabel* label = LocalizeLevel.get()) {
    label->entry.SetArgument("level", level);
    label->entry.RefreshString();
  }
}
