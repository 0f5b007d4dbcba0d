#include "platform/physics/physics_module.h"

void StartPhysicsModule() {}

void StopPhysicsModule() {}
