#pragma once
// The main menu scene: the story map with its mode, locations and levels pages and the arcade
// panel, run by StoryModeScroll.

/// Builds the "MainMenu" scene.
void BuildMainMenu();
