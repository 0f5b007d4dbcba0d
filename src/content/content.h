#pragma once
// The one place where the game's scenes and templates are registered.

#include <string>

void RegisterContent();
/// The scene the program opens when --scene is not given.
std::string DefaultScene();
