/*
 * Checks client input without keeping state or reporting a reason: each check answers yes or no,
 * and CountryFromLocale answers with an empty string when it finds no region. IsValidName walks
 * the text through NextCodePoint, so it counts characters where the id and secret checks count
 * bytes.
 */
#include "board/input_rules.h"

#include <cctype>

namespace board {

namespace {

// Decodes one UTF-8 character at `i`; false on an ill-formed sequence.
bool NextCodePoint(const std::string& s, size_t& i, uint32_t& cp) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  size_t extra = 0;
  // The smallest code point that needs this many bytes. The pair C0 80 decodes to 0, below 0x80,
  // and is refused as overlong.
  uint32_t min = 0;
  if (b < 0x80) {
    cp = b;
  } else if ((b & 0xE0) == 0xC0) {
    cp = b & 0x1Fu, extra = 1, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    cp = b & 0x0Fu, extra = 2, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    cp = b & 0x07u, extra = 3, min = 0x10000;
  } else {
    return false;
  }
  if (i + extra >= s.size() && extra > 0) return false;
  for (size_t k = 1; k <= extra; ++k) {
    unsigned char c = byte(i + k);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  if (extra > 0 && cp < min) return false;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  // `i` moves on success only, past the lead byte and its continuation bytes.
  i += extra + 1;
  return true;
}

bool IsControl(uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

bool IsValidName(const std::string& name) {
  size_t count = 0;
  bool visible = false;
  for (size_t i = 0; i < name.size();) {
    uint32_t cp = 0;
    if (!NextCodePoint(name, i, cp) || IsControl(cp)) return false;
    if (cp != ' ') visible = true;
    if (++count > 10) return false;
  }
  return count >= 1 && visible;
}

bool IsValidAccountId(const std::string& id) {
  if (id.size() < 10 || id.size() > 32) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsValidSecret(const std::string& secret) {
  if (secret.size() < 32 || secret.size() > 256) return false;
  // Bytes above 0x7F fail whether char is signed (negative, below 0x21) or unsigned (above 0x7E).
  for (char c : secret)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

std::string CountryFromLocale(const std::string& locale) {
  size_t sep = locale.find_first_of("_-");
  if (sep == std::string::npos) return {};
  std::string region = locale.substr(sep + 1, 2);
  // The index just past the two letters. In pt_BR.UTF-8 it is 5, a dot, so BR stands; in zh_Hant
  // it is the "n", so "Ha" is not taken for a region.
  size_t end = sep + 3;
  if (region.size() != 2 ||
      (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))))
    return {};
  for (char& c : region) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return region;
}

bool IsPlausibleRating(int64_t rating, int64_t seconds, double maxKillsPerSecond) {
  // With a bound of 8, a 60 second battle allows 3 + 8 * 60 = 483, and one of 0 seconds allows 3.
  if (rating < 0 || seconds < 0 || seconds > MAX_BATTLE_SECONDS) return false;
  // The first wave may fill every place before a second has passed.
  return static_cast<double>(rating) <= static_cast<double>(ARCADE_ENEMIES_IN_PLAY) +
                                            maxKillsPerSecond * static_cast<double>(seconds);
}

}  // namespace board
