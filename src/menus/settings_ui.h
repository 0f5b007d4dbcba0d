#pragma once
// SettingsUI: the settings window of the menu scenes. Its General page holds the music and
// sound switches, the interface language and the rate button; its Display page holds the
// desktop's window mode and size, vsync, the frame cap and the interface text scale. Pages are
// a list: each has a tab that shows it, so a further page is one more entry.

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
class Toggle;

class SettingsUI : public Component {
 public:
  /// Development: the window opens on this page ("general", "display") when it first starts.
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
  /// The Display page.
  Ref<Toggle> uiFullScreenToggle;
  Ref<Toggle> uiVSyncToggle;
  Ref<Dropdown> windowSizeDropdown;
  Ref<Dropdown> frameCapDropdown;
  Ref<Dropdown> textScaleDropdown;
  std::vector<Page> pages;
  std::string storeUrl = StorePage::URL;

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
  void OnDestroy() override;

 private:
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

  /// OpenSettings(), in front of the screen, on the named page ("general", "display") when
  /// one is given.
  void Open(const std::string& page) override;
  /// CloseSettings().
  void Close() override;
};
