#include "menus/localized_label.h"

#include "platform/core/game_object.h"
#include "platform/ui/text.h"

void LocalizedLabel::Awake() {
  entry.StringChanged.Add(this, [this](const std::string& t) { Write(t); });
  // Inside a scene's construction Awake comes after Bind: write what is bound now.
  Write(entry.GetLocalizedString());
}

void LocalizedLabel::Bind(const std::string& table, const std::string& key) {
  entry.SetReference(table, key);
  Write(entry.GetLocalizedString());
}

void LocalizedLabel::Write(const std::string& text) {
  if (!label) label = GetComponent<Text>();
  if (label) label->text = text;
}
