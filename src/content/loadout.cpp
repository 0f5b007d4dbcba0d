#include "content/loadout.h"

void ApplyLoadout(int tank, int upgrades) {
  (void)tank;
  (void)upgrades;
}
