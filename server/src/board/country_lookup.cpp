/*
 * Finds a player's country from an address, with the locale as fallback. The constructor opens up
 * to two GeoIP databases, which the lookups then only read. FromAddress first drops addresses that
 * IsPublicAddress refuses, then asks the database of the matching family. ForPlayer tries
 * FromAddress and turns to CountryFromLocale when the answer is empty.
 */
#include "board/country_lookup.h"

#include <GeoIP.h>
#include <arpa/inet.h>

#include <array>
#include <cstring>

#include "board/input_rules.h"

namespace board {

struct CountryLookup::Databases {
  GeoIP* v4 = nullptr;
  GeoIP* v6 = nullptr;
  ~Databases() {
    if (v4) GeoIP_delete(v4);
    if (v6) GeoIP_delete(v6);
  }
};

namespace {

// Null means the file cannot be read. The callers keep that null and test it before each lookup,
// so a missing database is a normal state.
GeoIP* OpenQuietly(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    // Mapped rather than read in: only the pages a lookup walks are ever loaded, and the game's
    // own board (which sees nothing but loopback) never loads the ten megabytes at all.
    return GeoIP_open(path.c_str(), GEOIP_MMAP_CACHE | GEOIP_SILENCE);
  }
  return nullptr;
}

bool IsPublicV4(uint32_t a) {
  auto in = [a](uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
  return !(in(0x00000000, 8) || in(0x0A000000, 8) || in(0x7F000000, 8) || in(0xA9FE0000, 16) ||
           in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10) || in(0xC0000200, 24) ||
           in(0xC6336400, 24) || in(0xCB007100, 24) || in(0xC6120000, 15) || a >= 0xE0000000);
}

}  // namespace

CountryLookup::CountryLookup(const std::string& dir) : db_(std::make_unique<Databases>()) {
  db_->v4 = OpenQuietly(dir + "/GeoIP.dat");
  db_->v6 = OpenQuietly(dir + "/GeoIPv6.dat");
}

// Defined here because unique_ptr needs the complete Databases type to delete it, and the header
// only declares it.
CountryLookup::~CountryLookup() = default;

bool CountryLookup::HasDatabase() const {
  return db_->v4 || db_->v6;
}

bool CountryLookup::IsPublicAddress(const std::string& address) {
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return IsPublicV4(ntohl(v4.s_addr));
  in6_addr v6{};
  if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return false;
  const uint8_t* b = v6.s6_addr;
  static constexpr std::array<uint8_t, 12> MAPPED{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::memcmp(b, MAPPED.data(), MAPPED.size()) == 0) {
    uint32_t a = (uint32_t{b[12]} << 24) | (uint32_t{b[13]} << 16) | (uint32_t{b[14]} << 8) | b[15];
    return IsPublicV4(a);
  }
  // Global unicast is 2000::/3, less the documentation range 2001:db8::/32.
  if ((b[0] & 0xE0) != 0x20) return false;
  return !(b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0D && b[3] == 0xB8);
}

std::string CountryLookup::FromAddress(const std::string& address) const {
  if (!IsPublicAddress(address)) return {};
  const char* code = nullptr;
  GeoIPLookup gl{};
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
    if (db_->v4) code = GeoIP_country_code_by_addr_gl(db_->v4, address.c_str(), &gl);
  } else if (address.rfind("::ffff:", 0) == 0 && db_->v4) {
    code = GeoIP_country_code_by_addr_gl(db_->v4, address.c_str() + 7, &gl);
  } else if (db_->v6) {
    code = GeoIP_country_code_by_addr_v6_gl(db_->v6, address.c_str(), &gl);
  }
  if (!code || std::strlen(code) != 2) return {};
  // "A1", "A2", "AP", "EU", "O1" are the database's names for proxies and regions.
  std::string c(code);
  // An empty answer lets ForPlayer fall back to the locale.
  if (c == "A1" || c == "A2" || c == "AP" || c == "EU" || c == "O1" || c == "--") return {};
  return c;
}

std::string CountryLookup::ForPlayer(const std::string& address, const std::string& locale) const {
  std::string country = FromAddress(address);
  return country.empty() ? CountryFromLocale(locale) : country;
}

}  // namespace board
