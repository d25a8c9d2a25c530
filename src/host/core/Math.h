#pragma once
// Values and math operations shared by the host and the game.
// World units are metres-like; angles given to the host are degrees unless a name says radians.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace host {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

/// Degrees to radians, the factor the game's formulas use.
inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

/// RGBA colour, each channel in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  bool operator==(const Color&) const = default;
};

/// Looks up a named colour ("red", "green", "yellow", "white", "black", "clear") or parses
/// "#RRGGBB" / "#RRGGBBAA". Returns false when the text is neither.
bool parseColor(const std::string& text, Color& out);

/// Rectangle: x, y of a corner, then width and height. In the GUI, measured from the top-left
/// of the screen in pixels.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

/// Axis-aligned bounds: centre and half-extents.
struct Bounds {
  Vec2 center{0, 0};
  Vec2 extents{0, 0};
  Vec2 min() const { return center - extents; }
  Vec2 max() const { return center + extents; }
  Vec2 size() const { return extents * 2.0f; }
  /// Grows each half-extent by amount / 2 (a negative amount shrinks).
  void expand(float amount) { extents += Vec2(amount * 0.5f); }
  bool overlaps(const Bounds& o) const;
};

/// A set of the 32 collision layers.
struct LayerMask {
  std::uint32_t bits = 0;
  constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask of(int layer) { return {1u << layer}; }
  bool operator==(const LayerMask&) const = default;
};

// --- rotations -------------------------------------------------------------------------

/// Rotation from Euler angles in degrees, applied z first, then x, then y (Ry * Rx * Rz).
Quat quatFromEuler(Vec3 degrees);
/// Euler angles in degrees (each in 0..360) of a rotation, in the same convention.
Vec3 eulerFromQuat(Quat q);
/// Rotation of angle degrees about a unit axis.
Quat quatAngleAxis(float degrees, Vec3 axis);

// --- scalar and vector operations ----------------------------------------------------

/// +1 for values >= 0, -1 otherwise.
constexpr float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
/// min is tested first: below min gives min, otherwise above max gives max.
constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// Clamped to 0..1.
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
/// Linear interpolation with t clamped to 0..1.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
/// Linear interpolation with t unclamped.
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Nearest integer; a value exactly halfway goes to the even integer.
int roundToInt(float v);
/// Moves current toward target by at most maxDelta; lands exactly on target when nearer.
float moveTowards(float current, float target, float maxDelta);
Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistance);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
/// The angle in degrees (0..180) between two 2D vectors; 0 when either is zero.
float angle(Vec2 from, Vec2 to);
/// Critically damped spring toward target. velocity is the spring's state, kept by the caller.
/// smoothTime is roughly the time to reach the target; no speed limit; dt is the tick's delta.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);
/// Two positions are equal when their squared distance is below 1e-10.
inline bool positionsEqual(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}
inline bool positionsEqual(Vec2 a, Vec2 b) {
  Vec2 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

/// What makes `corners` no outline of a solid shape, or "" when it is one: fewer than 3 or more
/// than maxCorners corners, a corner that is not a finite point, two corners at one point, all
/// corners on one line (no area), an outline that turns straight back on itself or whose edges
/// cross. Corners go round either way; the shape need not be convex.
std::string polygonProblem(const std::vector<Vec2>& corners, std::size_t maxCorners);

}  // namespace host
