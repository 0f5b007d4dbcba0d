/*
 * Ties a table entry and its arguments to the language event. Each constructor registers the
 * object with SelectedLocaleChanged under its own address, and the destructor removes it.
 * Language, reference and argument changes meet in Changed, which formats the text and hands it to
 * the listeners.
 */
#include "platform/text/localized_string.h"

#include "platform/text/localization_settings.h"

LocalizedString::LocalizedString() {
  Subscribe();
}

LocalizedString::LocalizedString(std::string table, std::string key)
    : table_(std::move(table)), key_(std::move(key)) {
  Subscribe();
}

LocalizedString::LocalizedString(const LocalizedString& o)
    : table_(o.table_), key_(o.key_), arguments_(o.arguments_) {
  // The registered callback captures the address of one object, so a copy needs its own
  // registration.
  Subscribe();
}

LocalizedString& LocalizedString::operator=(const LocalizedString& o) {
  if (this == &o) return *this;
  table_ = o.table_;
  key_ = o.key_;
  arguments_ = o.arguments_;
  // The listeners of the assigned-to object stay, so they are told about the new text.
  Changed();
  return *this;
}

LocalizedString::~LocalizedString() {
  // The callback holds a plain pointer to this object and would be called on a destroyed one if it
  // stayed registered.
  LocalizationSettings::SelectedLocaleChanged.Remove(this);
}

void LocalizedString::Subscribe() {
  LocalizationSettings::SelectedLocaleChanged.Add(this,
                                                  [this](const Locale& l) { LocaleChanged(l); });
}

void LocalizedString::LocaleChanged(const Locale&) {
  Changed();
}

void LocalizedString::Changed() {
  // Nobody shows this text: skip the formatting.
  if (StringChanged.count() == 0) return;
  StringChanged(GetLocalizedString());
}

void LocalizedString::SetReference(const std::string& table, const std::string& key) {
  if (table == table_ && key == key_) return;
  table_ = table;
  key_ = key;
  Changed();
}

void LocalizedString::SetArgument(int index, SmartValue value) {
  if (arguments_.Set(index, std::move(value))) Changed();
}

void LocalizedString::SetArgument(const std::string& name, SmartValue value) {
  if (arguments_.Set(name, std::move(value))) Changed();
}

std::string LocalizedString::GetLocalizedString() const {
  // An unset reference gives an empty text without a lookup, so no missing entry is logged.
  if (key_.empty()) return "";
  return LocalizationSettings::GetLocalizedString(table_, key_, arguments_);
}

void LocalizedString::RefreshString() {
  StringChanged(GetLocalizedString());
}
