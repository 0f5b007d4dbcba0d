#pragma once
// Runs the demo's interface: the reload gauge and the speed readout follow the cart, the
// language dropdown follows the selected language, and the keyboard walks the widgets
// ("Booster1" / "Booster2", keys 1 and 2, step back and forth; "Submit" uses the chosen one;
// Left / Right move a chosen slider).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/text/localized_string.h"
#include "samples/demo_button_edge.h"

class DemoCart;
class Dropdown;
class Image;
class Selectable;
class Slider;
class Text;
struct Locale;

class DemoPanelController : public Component {
 public:
  Ref<DemoCart> cart;
  Ref<Image> reloadShade;
  Ref<Text> reloadLabel;
  Ref<Text> speedLabel;
  Ref<Dropdown> languageDropdown;
  /// Keyboard order of the widgets.
  std::vector<Ref<Selectable>> focusOrder;

  /// Index of the next widget when stepping by delta (wraps round; -1 stays before the first).
  static int StepFocus(int current, int delta, int count);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void LocaleChanged(const Locale&);
  void StepKeyboardFocus(int delta);
  LocalizedString reloading_{"demo", "reloading"};
  LocalizedString ready_{"demo", "ready"};
  LocalizedString speed_{"demo", "speed"};
  int focus_ = -1;
  int listFocus_ = -1;
  int shownSpeed_ = -1;
  bool shownReady_ = false;
  DemoButtonEdge previousKey_{"Booster1"};
  DemoButtonEdge nextKey_{"Booster2"};
};
