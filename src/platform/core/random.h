#pragma once
// The only source of chance in the game: one generator, seeded once per run.

#include <cstdint>
#include <random>

#include "platform/core/math.h"

class Random {
 public:
  static void InitState(uint64_t seed) { engine().seed(seed); }
  /// Integer in [a, b], both ends included.
  static int RangeInclusive(int a, int b);
  /// Integer in [a, b), b excluded; returns a when the range is empty.
  static int RangeExclusive(int a, int b);
  /// Float in [a, b], both ends included.
  static float Float(float a, float b);
  /// Float in [0, 1].
  static float Value() { return Float(0.0f, 1.0f); }
  static Vector3 InsideUnitSphere();
  static Vector2 InsideUnitCircle();
  static std::mt19937_64& engine() {
    static std::mt19937_64 e(0x5eed);
    return e;
  }
};
