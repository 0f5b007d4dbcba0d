#pragma once
// Starts and stops the 2D physics world that steps with the engine's fixed steps.

void StartPhysicsModule();
void StopPhysicsModule();
