#include "content/battle_series.h"

void EnableBattleSeries(int count, uint64_t seed) {
  (void)count;
  (void)seed;
}
