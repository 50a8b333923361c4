// Small value types of the engine: 2D and 3D vectors in world units, RGBA colours, and the
// arithmetic helpers the game's rules are written in (single precision throughout).
#pragma once

#include <algorithm>
#include <cmath>

namespace lf {

// Plain value types whose operators return new values, usable in constant expressions except where
// a square root or fmod is needed. Nothing here clamps unless a Clamp function is called, so
// interpolation factors and colour channels may leave 0 to 1.
inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = 0.017453292f;

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison of floats: results reached by different arithmetic may differ in the last bit
  // and compare unequal.
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vector2 fits wherever a Vector3 is expected, with z 0. Vector3 + Vector2
  // compiles, but Vector2 + Vector3 does not, as there is no conversion back; use XY().
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: as in the game's arithmetic

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 XY() const { return {x, y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }

  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  // Counts z too; for a distance in the plane, take XY() of both points first.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Alpha is blended like the other channels and colour is not premultiplied: halfway from White()
  // to Clear() is (0.5, 0.5, 0.5, 0.5), a grey. To fade without darkening, change only alpha with
  // WithAlpha.
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
};

// Extrapolates outside 0 to 1: Lerp(10, 20, 1.5) is 25. Pass t through Clamp01 to stay between the
// ends.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The upper bound is applied last, so hi wins if lo is greater than hi.
constexpr float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// The signed difference b - a of two angles in degrees, taken the shortest way round.
inline float DeltaAngle(float a, float b) {
  // fmod keeps the sign of b - a, so d lies between -360 and 360 and one correction is enough.
  // From 350 to 10, d is -340 and becomes 20. The result is above -180 and at most 180: a half
  // turn either way gives 180.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace lf
