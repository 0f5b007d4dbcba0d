#include "platform/core/random.h"

int Random::RangeInclusive(int a, int b) {
  if (b < a) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(engine());
}

int Random::RangeExclusive(int a, int b) {
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(engine());
}

float Random::Float(float a, float b) {
  if (b < a) std::swap(a, b);
  // 24 random bits over [0, 2^24] so that both ends can come up.
  uint64_t bits = std::uniform_int_distribution<uint64_t>(0, 1u << 24)(engine());
  float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
  return a + (b - a) * t;
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 v{Float(-1, 1), Float(-1, 1), Float(-1, 1)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 v{Float(-1, 1), Float(-1, 1)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}
