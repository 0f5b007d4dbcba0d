#pragma once
// Unpredictable bytes from the operating system, for secrets (never for game chance: that is
// Random, seeded and repeatable).

#include <cstddef>
#include <cstdint>
#include <string>

class SecureRandom {
 public:
  /// count bytes as lowercase hex (2 * count characters); "" when the system gives none.
  static std::string Hex(size_t count);
  /// A whole number from 0 to bound - 1, every value alike (0 when bound is 0).
  static uint32_t Below(uint32_t bound);
};
