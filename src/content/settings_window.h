#pragma once
// The settings window of the menu scenes: a rounded popup over a dimmed backdrop with a title,
// page tabs, the General page (music, sound, language, rating) and the Display page (window
// mode and size, vsync, frame limit, text size), run by SettingsUI. It starts hidden.

class HeaderUI;
class RectTransform;
class SettingsUI;

/// Builds the window into the menu's interface root and returns its controller; a header's
/// settings button opens it.
SettingsUI* BuildSettingsWindow(RectTransform* root, HeaderUI* header = nullptr);
