/*
 * Draws bytes from /dev/urandom, opened anew on each call, and shapes them into hex text or a
 * bounded number. A failed read is logged.
 */
#include "platform/device/secure_random.h"

#include <fstream>
#include <vector>

#include "platform/core/log.h"

std::string SecureRandom::Hex(size_t count) {
  std::vector<unsigned char> bytes(count);
  std::ifstream in("/dev/urandom", std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count))) {
    Log::Error("SecureRandom: /dev/urandom gave no bytes");
    return "";
  }
  static const char DIGITS[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * count);
  for (unsigned char b : bytes) {
    // High half first: the byte 175 becomes "af".
    out += DIGITS[b >> 4];
    out += DIGITS[b & 15];
  }
  return out;
}

uint32_t SecureRandom::Below(uint32_t bound) {
  if (bound == 0) return 0;
  // Values past the last whole multiple of bound are drawn again, so no value is favoured.
  const uint64_t span = uint64_t{1} << 32;
  // For bound 10, span % 10 is 6, so limit is 4294967290 and the top six values are redrawn.
  const uint64_t limit = span - span % bound;
  std::ifstream in("/dev/urandom", std::ios::binary);
  for (;;) {
    uint32_t v = 0;
    if (!in.read(reinterpret_cast<char*>(&v), sizeof v)) {
      Log::Error("SecureRandom: /dev/urandom gave no bytes");
      return 0;
    }
    if (v < limit) return v % bound;
  }
}
