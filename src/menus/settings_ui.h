#pragma once
// SettingsUI: the settings window of the menu scenes. Its General page holds the music and
// sound switches, the interface language and the rate button; its Display page holds the
// desktop's window mode and size, vsync, the frame cap and the interface text scale; its Controls
// page binds the battle's controls to keys and controller buttons (ControlBindings). Pages are
// a list: each has a tab that shows it, so a further page is one more entry.
//
// On the Controls page a binding's button waits for the next key (the pad column: controller
// button); Esc ends the wait with nothing changed, except on Pause's keys, where Esc is bound (it
// is Pause's own key). A press of the other device or the pointer, or WAIT_SECONDS without a
// press, ends the wait too. A key another control holds is swapped: that control gets this
// one's old key, its row flashes and the note line says so for NOTE_SECONDS.

#include <string>
#include <vector>

#include "menus/menu_window.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/render/renderer2d.h"
#include "services/store_page.h"

class Button;
class Dropdown;
class GameObject;
class Image;
class Text;
class Toggle;
enum class BindingSlot;

class SettingsUI : public Component {
 public:
  /// Development: the window opens on this page ("general", "display", "controls") when it
  /// first starts.
  static inline std::string openOnStart;

  /// One page of the window and the tab that shows it.
  struct Page {
    /// Names the page ("general", "display").
    std::string name;
    Ref<Button> tab;
    /// The tab's picture and its two looks.
    Ref<Image> tabImage;
    SpritePtr tabOn, tabOff;
    Ref<GameObject> content;
  };

  /// The window.
  Ref<GameObject> uiCanvas;
  /// The interface languages, in the order of the localisation system's list.
  Ref<Dropdown> dropdown;
  Ref<Toggle> uiMusicToggle;
  Ref<Toggle> uiSoundToggle;
  /// Interstitials and the banner on or off (rewarded videos stay: the player asks for each).
  Ref<Toggle> uiAdsToggle;
  /// The Display page.
  Ref<Toggle> uiFullScreenToggle;
  Ref<Toggle> uiVSyncToggle;
  Ref<Dropdown> windowSizeDropdown;
  Ref<Dropdown> frameCapDropdown;
  Ref<Dropdown> textScaleDropdown;
  std::vector<Page> pages;
  std::string storeUrl = StorePage::URL;

  /// A row of the Controls page: a player control and its three binding buttons (key, second
  /// key, controller button).
  struct BindingRow {
    std::string control;
    /// The row's strip (it flashes after a swap).
    Ref<Image> strip;
    Ref<Button> buttons[3];
    Ref<Image> faces[3];
    Ref<Text> captions[3];
  };
  /// A binding button's face, and its face while it waits.
  SpritePtr bindingFace, waitingFace;
  std::vector<BindingRow> bindingRows;
  /// The line under the rows: the menus' keys, the wait, the last swap.
  Ref<Text> controlsNote;
  Ref<Button> restoreDefaultsButton;
  static constexpr float WAIT_SECONDS = 6;
  static constexpr float NOTE_SECONDS = 3;
  static constexpr float FLASH_SECONDS = 1.2f;

  /// A binding's button: waits for the next key or controller button for that slot.
  void OnBindingClick(int row, int slot);
  /// The row and slot waiting for an input, or -1.
  int waitingRow() const { return waitRow_; }
  int waitingSlot() const { return waitSlot_; }
  /// Ends a wait with nothing changed.
  void CancelWait();
  /// Back to the starting bindings (stored).
  void OnRestoreDefaults();
  /// What the binding buttons and the note line show, from the bindings now.
  void ShowBindings();

  /// Called by the header: a click, the window's flag set, the booster window told to close
  /// (ScrollBoosters::OnCloseBoosterWindow),
  /// the window shown.
  void OpenSettings();
  /// Called by the header before another window opens: the flag cleared, the window hidden.
  void CloseSettings();
  /// The window's close button: the closing click, CloseSettings(), and the menu told that a
  /// window closed (GlobalManager::CheckForOpenedWindows).
  void Close();
  void OnMusicToggleChange(bool value);
  void OnSoundToggleChange(bool value);
  void OnAdsToggleChange(bool value);
  /// Selects the listed locale at index and stores it as the language.
  void OnLanguageChange(int index);
  /// Opens the store page and writes "rateus" = 1.
  void RateUs();

  void OnFullScreenToggleChange(bool value);
  void OnVSyncToggleChange(bool value);
  void OnWindowSizeChange(int index);
  void OnFrameCapChange(int index);
  void OnTextScaleChange(int index);

  /// Shows the page at index (its tab looks chosen); an index outside the list does nothing.
  void ShowPage(int index);
  /// The page shown; -1 before any is.
  int currentPage() const { return currentPage_; }
  /// The index of the page with this name, or -1.
  int PageIndex(const std::string& name) const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// The wait took an input (its SDL name; pad: a controller button).
  void TakeInput(const std::string& name, bool pad);
  void ShowNote(const std::string& text, bool notice);
  int waitRow_ = -1;
  int waitSlot_ = -1;
  float waitLeft_ = 0;
  float noteLeft_ = 0;
  int flashRow_ = -1;
  float flashLeft_ = 0;
  Routine WaitForLocalization();
  /// Writes the Display page's lists from the offered choices in the current language.
  void FillDisplayOptions();
  /// Sets the Display page's controls from the display choice without raising anything.
  void ShowDisplayOptions();
  void AttachDisplayHandlers();
  int currentPage_ = -1;
};

/// The settings window as the header opens and closes it; it sits on the window's object.
class SettingsMenuWindow : public MenuWindow {
 public:
  Ref<SettingsUI> settings;

  /// OpenSettings(), in front of the screen, on the named page ("general", "display",
  /// "controls") when one is given.
  void Open(const std::string& page) override;
  /// CloseSettings().
  void Close() override;
};
