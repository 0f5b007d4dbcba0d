#pragma once
// A choice among text options: the caption shows the chosen one; a click opens a list panel over
// the whole canvas (a click outside it closes it), and picking an item sets value.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

class Text;
class GameObject;
class Button;

class Dropdown : public Cloneable<Dropdown, Selectable>,
                 public IPointerClickHandler,
                 public ISubmitHandler {
 public:
  struct OptionData {
    std::string text;
  };

  std::vector<OptionData> options;
  /// Shows the chosen option's text.
  Ref<Text> captionText;
  UIEvent<int> onValueChanged;
  /// Canvas units of one item of the open list, and the list's look.
  float itemHeight = 60;
  int itemFontSize = 30;
  Color listColor = Color::FromBytes(40, 44, 52, 240);
  Color itemColor = Color::FromBytes(60, 66, 78);
  Color itemTextColor = Color::white();
  bool itemTextBold = false;
  /// The open list's picture, drawn nine-sliced in listColor; a plain rectangle when null.
  SpritePtr listSprite;
  /// Canvas units between the list's edge and its items.
  float listPadding = 0;

  int value() const { return value_; }
  /// Clamped to the options; listeners hear of a change.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  /// Puts the chosen option's text in the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool isExpanded() const { return list_.get() != nullptr; }
  /// The item buttons of the open list (empty when closed), in option order.
  std::vector<Button*> itemButtons() const;

  void Start() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override;

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  Ref<GameObject> blocker_;
  Ref<GameObject> list_;
  std::vector<Ref<Button>> items_;
};
