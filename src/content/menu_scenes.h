#pragma once
// The scenes around the battles: "Loading" (the boot), "MainMenu", "Hangar" and "SceneLoader"
// (the preload scene before a battle). Each holds its controller, its interface and the
// cross-fade overlay, and brings the long-lived holders when none lives yet.

#include <string>

/// The scene the game opens on.
inline constexpr const char* LOADING_SCENE = "Loading";

/// Registers the four scenes.
void RegisterMenuScenes();
