/*
 * Forwards one call to the registration function that each sample provides.
 */
#include "samples/samples.h"

#include "samples/platform_demo.h"
#include "samples/runtime_demo.h"
#include "samples/tank_showcase.h"

void RegisterSamples() {
  RegisterRuntimeDemo();
  RegisterPlatformDemo();
  RegisterTankShowcase();
}
