#include "board/rate_limiter.h"

#include <algorithm>

namespace board {

namespace {

// Past this many keys, buckets that have refilled are forgotten: a full bucket and a missing
// one mean the same.
constexpr size_t PRUNE_AT = 100000;

}  // namespace

RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)) {}

bool RateLimiter::Allow(const std::string& key) {
  return Allow(key, std::chrono::steady_clock::now());
}

bool RateLimiter::Allow(const std::string& key, std::chrono::steady_clock::time_point now) {
  if (perSecond_ <= 0) return true;
  std::lock_guard lock(mutex_);
  if (buckets_.size() >= PRUNE_AT) {
    DropFullBuckets(now);
    // Keys that all keep spending cannot grow the table without end.
    if (buckets_.size() >= PRUNE_AT) buckets_.clear();
  }
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!added) {
    double earned = std::chrono::duration<double>(now - b.last).count() * perSecond_;
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, earned));
    b.last = now;
  }
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

void RateLimiter::DropFullBuckets(std::chrono::steady_clock::time_point now) {
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    double earned = std::chrono::duration<double>(now - it->second.last).count() * perSecond_;
    if (it->second.tokens + earned >= burst_)
      it = buckets_.erase(it);
    else
      ++it;
  }
}

}  // namespace board
