#pragma once
// The country of a player: from the address the registration came from when it is public and
// the GeoIP database knows it, else from the locale the client sent, else none.

#include <memory>
#include <string>

namespace board {

class CountryLookup {
 public:
  /// Opens the IPv4 and IPv6 country databases found in `dir` (GeoIP.dat, GeoIPv6.dat);
  /// without them only locales give countries.
  explicit CountryLookup(const std::string& dir);
  ~CountryLookup();
  CountryLookup(const CountryLookup&) = delete;
  CountryLookup& operator=(const CountryLookup&) = delete;

  bool HasDatabase() const;
  /// Upper-case alpha-2 code, or empty.
  std::string ForPlayer(const std::string& address, const std::string& locale) const;
  /// The database's code for a public address; empty for private, loopback and unknown ones.
  std::string FromAddress(const std::string& address) const;

  /// Loopback, private, link-local, shared, multicast and documentation ranges are not public.
  static bool IsPublicAddress(const std::string& address);

 private:
  struct Databases;
  std::unique_ptr<Databases> db_;
};

}  // namespace board
