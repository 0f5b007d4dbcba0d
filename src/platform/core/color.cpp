/*
 * Reads colours written as #RRGGBB or #RRGGBBAA, giving white for null, a missing # or a wrong
 * length.
 */
#include <cstring>
#include <string>

#include "platform/core/math.h"

Color Color::FromHex(const char* hex) {
  if (!hex || hex[0] != '#') return white();
  size_t n = std::strlen(hex + 1);
  if (n != 6 && n != 8) return white();
  auto byte = [&](int i) -> int {
    char buf[3] = {hex[1 + i * 2], hex[2 + i * 2], 0};
    char* end = nullptr;
    long v = std::strtol(buf, &end, 16);
    // For "1G" parsing stops at the G, so the pair yields -1.
    return (end && *end == 0) ? static_cast<int>(v) : -1;
  };
  int r = byte(0), g = byte(1), b = byte(2), a = n == 8 ? byte(3) : 255;
  if (r < 0 || g < 0 || b < 0 || a < 0) return white();
  return FromBytes(r, g, b, a);
}
