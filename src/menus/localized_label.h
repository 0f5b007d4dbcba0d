#pragma once
// Keeps a text label on one entry of the string tables: the label is written again whenever the
// language or an argument changes (the boot picks the language after the first scene is built).

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/text/localized_string.h"

class Text;

class LocalizedLabel : public Component {
 public:
  LocalizedString entry;
  /// The label written; the Text on this object when empty.
  Ref<Text> label;

  /// Points at table/key and writes the label now.
  void Bind(const std::string& table, const std::string& key);
  void Awake() override;

 private:
  void Write(const std::string& text);
};
