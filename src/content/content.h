#pragma once
// The one place where the game's scenes and templates are registered.

#include <string>

void RegisterContent();
/// The scene the program opens when --scene is not given.
std::string DefaultScene();
/// Reads and checks the authored catalogues and start records once; "" when they are sound,
/// else the fault as "<file>: <field>: <what is wrong>" (the game refuses to start with it).
std::string LoadGameData();
