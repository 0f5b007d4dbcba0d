#include "samples/demo_localized_label.h"

#include "platform/core/game_object.h"
#include "platform/ui/text.h"

void DemoLocalizedLabel::Awake() {
  entry.StringChanged.Add(this, [this](const std::string& t) { Write(t); });
  // Inside a scene build Awake comes after Bind: write what is bound now.
  Write(entry.GetLocalizedString());
}

void DemoLocalizedLabel::Bind(const std::string& table, const std::string& key) {
  entry.SetReference(table, key);
  Write(entry.GetLocalizedString());
}

void DemoLocalizedLabel::Write(const std::string& text) {
  if (!label) label = GetComponent<Text>();
  if (label) label->text = text;
}
