#pragma once
// A reference to one entry of a string table, with its arguments, that follows the language.
//
//   LocalizedString title{"progression", "level_reached"};
//   title.StringChanged.Add(this, [this](const std::string& t) { label->text = t; });
//   title.SetArgument("level", 7);   // StringChanged("Level 7 reached!")
//
// StringChanged is raised with the new text whenever the language changes, an argument takes a
// new value, the reference changes, or RefreshString() is called. Copies follow the language on
// their own but start without listeners.

#include <string>

#include "platform/core/event.h"
#include "platform/text/smart_arguments.h"

struct Locale;

class LocalizedString {
 public:
  LocalizedString();
  LocalizedString(std::string table, std::string key);
  LocalizedString(const LocalizedString& o);
  LocalizedString& operator=(const LocalizedString& o);
  ~LocalizedString();

  const std::string& table() const { return table_; }
  const std::string& key() const { return key_; }
  bool isEmpty() const { return key_.empty(); }
  /// Points at another entry; raises StringChanged when it differs.
  void SetReference(const std::string& table, const std::string& key);

  /// Sets {index} / {name}; raises StringChanged when the value differs from the old one.
  void SetArgument(int index, SmartValue value);
  void SetArgument(const std::string& name, SmartValue value);
  const SmartArguments& arguments() const { return arguments_; }

  /// The entry's text in the selected language with the arguments filled in ("" when empty).
  std::string GetLocalizedString() const;
  /// Raises StringChanged with the current text (after a shared value it reads has changed).
  void RefreshString();

  Event<const std::string&> StringChanged;

 private:
  void Subscribe();
  void LocaleChanged(const Locale&);
  void Changed();

  std::string table_;
  std::string key_;
  SmartArguments arguments_;
};
