/*
 * Both calls pass straight to PhysicsWorld, which holds its single instance.
 */
#include "platform/physics/physics_module.h"

#include "platform/physics/physics_world.h"

void StartPhysicsModule() {
  PhysicsWorld::Start();
}

void StopPhysicsModule() {
  PhysicsWorld::Stop();
}
