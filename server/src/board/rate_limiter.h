#pragma once
// Token buckets by key (an address, an account): each key may spend `burst` requests at once
// and earns `perSecond` back. Thread-safe.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

class RateLimiter {
 public:
  /// perSecond <= 0 lets everything through.
  RateLimiter(double perSecond, double burst);
  /// Takes one request from the key's bucket; false when it is empty.
  bool Allow(const std::string& key);
  /// The same with an explicit clock, for tests.
  bool Allow(const std::string& key, std::chrono::steady_clock::time_point now);

 private:
  struct Bucket {
    double tokens = 0;
    std::chrono::steady_clock::time_point last;
  };
  double perSecond_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;

  void DropFullBuckets(std::chrono::steady_clock::time_point now);
};

}  // namespace board
