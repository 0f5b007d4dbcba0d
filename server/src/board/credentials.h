#pragma once
// Install secrets and session tickets. The board keeps an Argon2id hash of each secret and a
// BLAKE2b digest of each ticket, so a copy of its database logs nobody in.

#include <cstdint>
#include <string>

namespace board {

/// Argon2id work for one secret: passes and memory. Secrets are 32 random bytes, so the cost
/// guards a leaked database against nothing a guess could find anyway; it stays low enough
/// (about 10 ms a hash) for a hundred and more logins a second on two cores.
struct HashCost {
  uint64_t passes = 2;
  size_t memoryBytes = size_t{8} << 20;
};

class Credentials {
 public:
  /// Starts libsodium; false when it cannot.
  static bool Init();
  /// Empty when the hash cannot be made (out of memory).
  static std::string HashSecret(const std::string& secret, const HashCost& cost);
  static bool VerifySecret(const std::string& secret, const std::string& hash);
  /// 32 random bytes in URL-safe base64 (43 characters).
  static std::string NewTicket();
  /// The stored form of a ticket: its BLAKE2b-256 digest in hex.
  static std::string TicketKey(const std::string& ticket);
  /// Equal lengths and bytes, in time that depends on the length only.
  static bool ConstantTimeEqual(const std::string& a, const std::string& b);
  /// `length` characters drawn uniformly from letters and digits.
  static std::string RandomId(size_t length);
};

}  // namespace board
