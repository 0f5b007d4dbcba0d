#pragma once
// "TankShowcase": flat ground in three shelves with every player tank in a row, a few enemies
// facing them and the battle's effects playing, to look the tanks and effects over.

#include "platform/core/math.h"

/// Registers the "TankShowcase" scene, and "TankShowcase Close" and "TankShowcase Effects",
/// near looks at its top shelf and at its effects.
void RegisterTankShowcase();

/// Builds the showcase into the scene under construction, the camera showing cameraSize world
/// units above and below look.
void BuildTankShowcase(float cameraSize = 9, Vector2 look = {});
