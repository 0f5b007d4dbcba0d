/*
 * Wraps libsodium for secrets, tickets and random ids. Init must succeed before the other methods
 * are used. They share no state: HashSecret's output goes to VerifySecret, and NewTicket's output
 * goes through TicketKey.
 */
#include "board/credentials.h"

#include <sodium.h>

#include <array>

namespace board {

bool Credentials::Init() {
  // sodium_init returns 1 when the library is already running, so calling Init again still
  // succeeds.
  return sodium_init() >= 0;
}

// The returned text carries its salt and cost, so VerifySecret needs no HashCost and old hashes
// still verify after the cost changes.
std::string Credentials::HashSecret(const std::string& secret, const HashCost& cost) {
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str_alg(out.data(), secret.data(), secret.size(), cost.passes, cost.memoryBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return out.data();
}

bool Credentials::VerifySecret(const std::string& secret, const std::string& hash) {
  return crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) == 0;
}

std::string Credentials::NewTicket() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  constexpr int VARIANT = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::array<char, sodium_base64_ENCODED_LEN(32, VARIANT)> text{};
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), VARIANT);
  return text.data();
}

// The digest has no key or salt: the same ticket gives the same text, which makes it usable as a
// lookup key.
std::string Credentials::TicketKey(const std::string& ticket) {
  std::array<unsigned char, 32> digest{};
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char*>(ticket.data()), ticket.size(), nullptr,
                     0);
  std::array<char, 65> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return hex.data();
}

bool Credentials::ConstantTimeEqual(const std::string& a, const std::string& b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Credentials::RandomId(size_t length) {
  static constexpr char ALPHABET[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string id;
  // The -1 leaves out the terminating NUL, giving 62 choices.
  for (size_t i = 0; i < length; ++i) id += ALPHABET[randombytes_uniform(sizeof ALPHABET - 1)];
  return id;
}

}  // namespace board
