/*
 * Supplies the plain value types and float helpers for positions, colours, areas and angles. The
 * types hold no shared state, and their operators return new values except for the compound
 * assignments. Angle helpers work in degrees and differ mainly in the range they return and in how
 * they treat a half turn, so pick one by its range.
 */
#pragma once
// Small value types shared by every layer: vectors of 32-bit floats, colours, rectangles and
// the float helpers the game uses (degrees everywhere at interfaces).

#include <algorithm>
#include <cmath>

inline constexpr float PI = 3.14159265358979323846f;
// Multiply degrees by this before calling std::sin or std::cos, which take radians: 90 becomes
// about 1.5708.
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares exactly, member by member; use Mathf::Approximately on the parts where rounding may
  // differ.
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const {
    float m = magnitude();
    // Vectors of length 1e-5 or less give zero, which avoids dividing by zero: (3, 4) gives (0.6,
    // 0.8), but (0, 0) stays (0, 0). Callers must not count on a length of 1.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // t is not clamped here, nor in the Vector3 and Color versions: from 1 to 3 with t = 2 gives 5.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }
};
constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's
  // Converts silently and drops z, so a Vector3 passed where a Vector2 is expected is measured in
  // the plane only.
  constexpr operator Vector2() const { return {x, y}; }   // NOLINT
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  // Multiplies axis by axis; there is no operator* for two vectors.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

/// Colour with channels in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    // The float divisor prevents integer division: 51 gives 0.2. Values outside 0 to 255 are not
    // clamped.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  /// "#rrggbb" or "#rrggbbaa"; anything else reads as opaque white.
  static Color FromHex(const char* hex);
  // Tints channel by channel, alpha included; white leaves the other colour unchanged.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool Contains(Vector2 p) const {
    // All four edges count as inside, so two rectangles that touch both contain a point on their
    // common edge. A negative width or height contains nothing.
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
};

namespace Mathf {
constexpr float Clamp(float v, float lo, float hi) {
  // A NaN fails both comparisons and comes back unchanged.
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
constexpr int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target when it is within reach prevents overshooting: from 9 to 10 with a step
  // of 3 gives 10, while from 0 to 10 gives 3.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
/// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: from 350 to
  // 10 gives -340, then 20.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  // The equality turns -180 into 180, so a half turn has a single form.
  if (d <= -180.0f) d += 360.0f;
  return d;
}
/// An angle in degrees brought into [-180, 180] by whole turns, for aims that pick a side by the
/// sign: unlike DeltaAngle(0, degrees), which gives 180 for it, a half turn written as -180
/// stays -180.
inline float SignedAngle(float degrees) {
  // 270 becomes -90, while 180 and -180 both pass through the strict comparisons unchanged.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // Heads for the turn of the target nearest to current, so the result is not wrapped: from 350
  // towards 10 in steps of 5 it passes 355, 360 and 365.
  return MoveTowards(current, current + d, maxDelta);
}
/// Nearest integer, halves to the even neighbour (the game's one rounding rule).
inline float Round(float v) {
  // Halves go to even under the default floating-point rounding mode, which nearbyint follows: 2.5
  // gives 2 and 3.5 gives 4.
  return std::nearbyint(v);
}
// The rounded value must fit in an int, as the cast is undefined otherwise; the same holds for
// CeilToInt and FloorToInt.
inline int RoundToInt(float v) {
  return static_cast<int>(std::nearbyint(v));
}
inline int CeilToInt(float v) {
  return static_cast<int>(std::ceil(v));
}
inline int FloorToInt(float v) {
  // Rounds down for negatives too: -1.5 gives -2, where a bare cast would give -1.
  return static_cast<int>(std::floor(v));
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger value but never falls below 1e-6: near 1000 it is about
  // 0.001, so 1000 and 1000.0005 count as equal.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
/// Wraps an angle in degrees into [0, 360).
inline float Repeat360(float deg) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
  float r = std::fmod(deg, 360.0f);
  return r < 0 ? r + 360.0f : r;
}
}  // namespace Mathf
