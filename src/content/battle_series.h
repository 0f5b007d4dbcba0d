#pragma once
// Several battles in a row in one process (the soak's memory check): when a battle is over,
// the next one is loaded.

#include <cstdint>

/// count battles in a row (0 or 1: off); the scenes after the first are picked with seed.
void EnableBattleSeries(int count, uint64_t seed);
