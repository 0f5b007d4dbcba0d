/*
 * Checks the board's input rules directly, without a server or a storage: names, locales, ratings,
 * secrets, tickets, addresses and request rates. Rules with many edge cases run over a table of
 * inputs and expected answers, and print the input so that a failure names its row. The credential
 * tests must call Credentials::Init before anything else. The rate limiter is handed its times, so
 * no test sleeps.
 */
#include "board/input_rules.h"

#include <gtest/gtest.h>

#include "board/country_lookup.h"
#include "board/credentials.h"
#include "board/rate_limiter.h"

namespace board {
namespace {

// The limit counts characters, not bytes: six two-byte letters take 12 bytes and still pass.
// Malformed UTF-8 is refused, as are control characters and names of spaces alone.
TEST(BoardNames, AcceptsOneToTenCharactersWithoutControls) {
  struct Case {
    // A std::string, not a char pointer, so that the name with a zero byte keeps all three of its
    // bytes.
    std::string name;
    bool valid;
  } cases[] = {
      {"PLAYER100", true},
      {"A", true},
      {"ABCDEFGHIJ", true},                                // 10
      {"ABCDEFGHIJK", false},                              // 11
      {"\xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba", true},  // Игрок: 5 characters, 10 bytes
      {"\xd0\x98\xd0\x98\xd0\x98\xd0\x98\xd0\x98\xd0\x98", true},  // 6 two-byte characters
      {"\xf0\x9f\x9a\x80 tank", true},                             // an emoji counts once
      {"O'Brien\";--", false},                                     // 11
      {"Bob'); DROP", false},                                      // 11
      {"'; DROP --", true},                                        // stored literally
      {"", false},
      {"   ", false},
      {std::string("a\0b", 3), false},
      {"tab\there", false},
      {"line\nbreak", false},
      {"del\x7f", false},
      {"c1\xc2\x85", false},        // NEL
      {"\xff\xfe", false},          // not UTF-8
      {"\xc0\xaf", false},          // overlong '/'
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xe2\x82", false},          // cut short
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidName(c.name), c.valid) << "name: " << c.name;
}

// The region counts only as two letters right after the language, in either case, with an encoding
// or modifier ignored. A script in that place (zh_Hans_CN), digits or three letters give no
// country.
TEST(BoardLocales, GiveTheRegionAsCountry) {
  struct Case {
    const char* locale;
    const char* country;
  } cases[] = {{"ru_RU", "RU"},      {"en-us", "US"}, {"pt_BR.UTF-8", "BR"},
               {"de_DE@euro", "DE"}, {"ru", ""},      {"", ""},
               {"zh_Hans_CN", ""},   {"x_12", ""},    {"en_USA", ""}};
  for (const Case& c : cases) EXPECT_EQ(CountryFromLocale(c.locale), c.country) << c.locale;
}

// The bound is 3 + 8 per second, with both ends included, for 0 to 86400 seconds. A full day
// allows 3 + 691200 = 691203, while one second more is refused even for a rating of 1.
TEST(BoardRatings, BoundedByTheArcadeSpawnRate) {
  struct Case {
    int64_t rating;
    int64_t seconds;
    bool plausible;
  } cases[] = {
      {0, 0, true},      {3, 0, true},     {4, 0, false},      // the first wave only
      {17, 120, true},   {963, 120, true}, {964, 120, false},  // 3 + 8 * 120 = 963
      {-1, 10, false},   {5, -1, false},   {3 + 8 * 86400, 86400, true},
      {1, 86401, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPlausibleRating(c.rating, c.seconds, MAX_KILLS_PER_SECOND), c.plausible)
        << c.rating << " in " << c.seconds << " s";
  // The spawner's own rule, 3 enemies per half-second wave, stays inside the default bound.
  EXPECT_GE(MAX_KILLS_PER_SECOND, 3 / 0.5);
}

TEST(BoardSecrets, HashVerifiesOnlyTheSameSecret) {
  ASSERT_TRUE(Credentials::Init());
  HashCost cheap{1, 1 << 20};
  std::string hash = Credentials::HashSecret("a-secret-of-thirty-two-characters", cheap);
  // rfind from position 0 can match only at the start, so this is a prefix test. The Argon2 string
  // carries its own salt and cost, which is why VerifySecret needs nothing else.
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_EQ(hash.find("a-secret"), std::string::npos);
  EXPECT_TRUE(Credentials::VerifySecret("a-secret-of-thirty-two-characters", hash));
  EXPECT_FALSE(Credentials::VerifySecret("a-secret-of-thirty-two-characterS", hash));
  // Equal secrets give different hashes, so a login cannot compare hashes and has to go through
  // VerifySecret.
  EXPECT_NE(Credentials::HashSecret("a-secret-of-thirty-two-characters", cheap), hash);  // salted
  EXPECT_FALSE(IsValidSecret("short"));
  EXPECT_FALSE(IsValidSecret(std::string(40, 'a') + " "));
  EXPECT_TRUE(IsValidSecret(std::string(64, 'f')));
}

TEST(BoardTickets, AreRandomAndStoredAsDigests) {
  ASSERT_TRUE(Credentials::Init());
  std::string a = Credentials::NewTicket();
  std::string b = Credentials::NewTicket();
  // 32 bytes in unpadded URL-style base64: 256 bits / 6 bits per character, rounded up, is 43.
  EXPECT_EQ(a.size(), 43u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  std::string key = Credentials::TicketKey(a);
  EXPECT_EQ(key.size(), 64u);
  // Unlike a secret's hash, the key must come out the same each time, or a stored ticket could not
  // be found by it.
  EXPECT_EQ(key, Credentials::TicketKey(a));
  EXPECT_NE(key, Credentials::TicketKey(b));
  EXPECT_TRUE(Credentials::ConstantTimeEqual(key, Credentials::TicketKey(a)));
  // Neither a long common start nor a shorter text that matches as far as it goes may count as
  // equal.
  EXPECT_FALSE(Credentials::ConstantTimeEqual(key, key.substr(0, 63) + "x"));
  EXPECT_FALSE(Credentials::ConstantTimeEqual(key, key.substr(0, 63)));
}

TEST(BoardCountries, PublicAddressesOnly) {
  struct Case {
    const char* address;
    bool isPublic;
  } cases[] = {{"8.8.8.8", true},        {"81.2.69.160", true},      {"127.0.0.1", false},
               {"10.1.2.3", false},      {"172.16.0.9", false},      {"172.32.0.9", true},
               {"192.168.1.1", false},   {"100.64.0.1", false},      {"169.254.1.1", false},
               {"224.0.0.1", false},     {"0.0.0.0", false},         {"::1", false},
               {"fe80::1", false},       {"fd00::1", false},         {"2001:db8::1", false},
               {"2a00:1450::1", true},   {"::ffff:10.0.0.1", false}, {"::ffff:8.8.8.8", true},
               {"not an address", false}};
  for (const Case& c : cases)
    EXPECT_EQ(CountryLookup::IsPublicAddress(c.address), c.isPublic) << c.address;
}

TEST(BoardCountries, AddressBeforeLocaleBeforeNone) {
  CountryLookup lookup("/usr/share/GeoIP");
  EXPECT_EQ(lookup.ForPlayer("127.0.0.1", "ru_RU"), "RU");
  EXPECT_EQ(lookup.ForPlayer("192.168.0.2", "en"), "");
  CountryLookup none("/nonexistent");
  // Without a database even a public address falls back to the locale.
  EXPECT_EQ(none.ForPlayer("8.8.8.8", "de_DE"), "DE");
  // The skip stands after the checks that need no database, so those run on every machine. Below
  // it, US against ru_RU shows that the address wins over the locale.
  if (!lookup.HasDatabase()) GTEST_SKIP() << "no GeoIP database in /usr/share/GeoIP";
  // Google's resolver is registered in the United States.
  EXPECT_EQ(lookup.ForPlayer("8.8.8.8", "ru_RU"), "US");
  EXPECT_EQ(lookup.FromAddress("::ffff:8.8.8.8"), "US");
}

TEST(BoardRateLimit, SpendsTheBurstThenEarnsAtTheRate) {
  // Two tokens per second, with a burst of three.
  RateLimiter limit(2, 3);
  auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("a", t0)) << i;
  EXPECT_FALSE(limit.Allow("a", t0));
  EXPECT_TRUE(limit.Allow("b", t0));                                    // keys apart
  // A refused call must not lose what was earned: 0.6 s after t0 the total is 1.2, but counting
  // anew from this refusal would give only 0.4. Spending one leaves 0.2, so the repeat at 600 ms
  // is refused.
  EXPECT_FALSE(limit.Allow("a", t0 + std::chrono::milliseconds(400)));  // 0.8 earned
  EXPECT_TRUE(limit.Allow("a", t0 + std::chrono::milliseconds(600)));   // 1.2 earned
  EXPECT_FALSE(limit.Allow("a", t0 + std::chrono::milliseconds(600)));
  // 60 seconds at 2 per second would earn 120, yet the fourth call is refused.
  auto later = t0 + std::chrono::seconds(60);  // never more than the burst
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("a", later));
  EXPECT_FALSE(limit.Allow("a", later));
  // A zero rate and burst switch the limiter off rather than block everything.
  RateLimiter off(0, 0);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(off.Allow("a", t0));
}

}  // namespace
}  // namespace board
