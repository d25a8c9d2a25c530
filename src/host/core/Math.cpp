/*
 * Holds stateless helpers for colours, rotations, eased motion and polygon checks. The two Euler
 * functions are a pair and must keep the same axis order. The smoothing functions leave the
 * velocity with the caller, who passes the same variable on each step. The polygon check runs its
 * tests in a fixed order, the later ones leaning on what the earlier ones ruled out.
 */
#include "host/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host {

// Names match in lower case only. On failure the result is false and out keeps its old value.
bool parseColor(const std::string& text, Color& out) {
  if (text == "red") {
    out = Color::red();
    return true;
  }
  if (text == "green") {
    out = Color::green();
    return true;
  }
  if (text == "yellow") {
    out = Color::yellow();
    return true;
  }
  if (text == "white") {
    out = Color::white();
    return true;
  }
  if (text == "black") {
    out = Color::black();
    return true;
  }
  if (text == "clear") {
    out = Color::clear();
    return true;
  }
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha starts at 255, so the six-digit form is opaque.
  unsigned v[4] = {0, 0, 0, 255};
  // Runs three or four times, one pair of digits each: "#ff800040" gives 255, 128, 0, 64, which
  // become about 1, 0.502, 0 and 0.251.
  for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[1 + i * 2 + k];
      unsigned d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      else
        return false;
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

// The comparisons include equality, so boxes that merely share an edge or corner overlap.
bool Bounds::overlaps(const Bounds& o) const {
  Vec2 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
}

Quat quatAngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDeg2Rad, axis); }

// Read right to left: the turn about z applies first, then x, then y. eulerFromQuat takes matrices
// apart by this order.
Quat quatFromEuler(Vec3 d) {
  return quatAngleAxis(d.y, {0, 1, 0}) * quatAngleAxis(d.x, {1, 0, 0}) * quatAngleAxis(d.z, {0, 0, 1});
}

namespace {
float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // Adding 360 to a tiny negative angle can round to 360 itself; snapping to 0 keeps the result
  // below 360 and stops a zero angle from showing as 359.9999.
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}
}  // namespace

// The angles describe the same rotation but may differ from those it was built from, since asin
// limits x to 90 degrees either way: (100, 0, 0) comes back as (80, 180, 180).
Vec3 eulerFromQuat(Quat q) {
  // R = Ry(y) Rx(x) Rz(z). Its row 1, column 2 entry is -sin(x).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  float sx = -m[2][1];
  // Rounding can push the entry slightly past 1, where asin would give NaN.
  sx = clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything in y.
    y = std::atan2(-m[0][2], m[0][0]);
    // With x at 90 only y minus z is determined, so (90, 30, 10) comes back as (90, 20, 0).
    z = 0;
  }
  return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}

Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistance) {
  Vec2 d = target - current;
  float len = glm::length(d);
  // Returning the target itself makes arrival exact. The zero test matters when maxDistance is
  // negative, as the division below would then be by zero.
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

float angle(Vec2 from, Vec2 to) {
  // The result is unsigned, 0 to 180 degrees; a vector of no length gives 0.
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  float c = clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

namespace {
float along(float a, float b) { return a * b; }
float along(Vec3 a, Vec3 b) { return glm::dot(a, b); }

// A critically damped spring (the usual cubic approximation of its exponential decay),
// stopped exactly at the target when a step would carry it past.
template <class V>
V smoothDampImpl(V current, V target, V& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::fmax(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  V change = current - target;
  V temp = (velocity + omega * change) * dt;
  // From 0 towards 10 at rest, with smoothTime 0.2 and dt 0.1: omega is 10, x is 1, e about 0.368,
  // temp -10, so velocity becomes about 36.8 and result about 2.63.
  velocity = (velocity - omega * temp) * e;
  V result = target + (change + temp) * e;
  // A positive product means the result lies beyond the target as seen from the start. Clearing
  // the velocity keeps the next step from carrying on past it.
  if (along(target - current, result - target) > 0.0f) {
    result = target;
    velocity = V(0.0f);
  }
  return result;
}
}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  return smoothDampImpl(current, target, velocity, smoothTime, dt);
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
  return smoothDampImpl(current, target, velocity, smoothTime, dt);
}

namespace {
// Twice the signed area of triangle o, a, b: positive when the turn is counter-clockwise with y
// up, zero when the three are in line. Doubles limit the rounding error.
double crossOf(Vec2 o, Vec2 a, Vec2 b) {
  return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}
std::string pointText(Vec2 p) {
  char b[64];
  std::snprintf(b, sizeof b, "(%g, %g)", double(p.x), double(p.y));
  return b;
}
/// Whether segments ab and cd share a point (touching counts).
bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const double d1 = crossOf(c, d, a), d2 = crossOf(c, d, b), d3 = crossOf(a, b, c), d4 = crossOf(a, b, d);
  // Strictly opposite signs on both lines mean a true crossing; a zero means an end lies on the
  // other line, which the box test below settles.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto on = [](Vec2 p, Vec2 q, Vec2 r, double side) {  // r on segment pq, given it is on its line
    return side == 0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  return on(c, d, a, d1) || on(c, d, b, d2) || on(a, b, c, d3) || on(a, b, d, d4);
}
}  // namespace

// Returns the first problem found, or an empty string. Messages number corners and edges from 1.
std::string polygonProblem(const std::vector<Vec2>& p, std::size_t maxCorners) {
  const std::size_t n = p.size();
  if (n < 3) return "a polygon needs at least 3 corners, this one has " + std::to_string(n);
  if (n > maxCorners)
    return "a polygon of " + std::to_string(n) + " corners; at most " + std::to_string(maxCorners) +
           " (split the shape)";
  // This must come first: comparisons with NaN are false, so such a corner could slip through the
  // later tests.
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y))
      return "corner " + std::to_string(i + 1) + " is not a finite point";
  Vec2 lo = p[0], hi = p[0];
  for (Vec2 q : p) lo = glm::min(lo, q), hi = glm::max(hi, q);
  // Tolerances scale with the larger side of the bounding box, so a shape gets the same verdict at
  // any size; the tiny minimum keeps them above zero.
  const double span = std::max({double(hi.x) - lo.x, double(hi.y) - lo.y, 1e-30});
  const double weld = span * 1e-6;  // closer than this is one point
  // Every pair is compared, so an outline that repeats its first corner at the end is refused too.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = i + 1; k < n; ++k)
      if (std::abs(double(p[i].x) - p[k].x) <= weld && std::abs(double(p[i].y) - p[k].y) <= weld)
        return "corners " + std::to_string(i + 1) + " and " + std::to_string(k + 1) + " are the same point " +
               pointText(p[i]);
  // All on one line: every corner on the line from the first corner to the one farthest from it.
  std::size_t far = 1;
  // The farthest corner gives the longest base line, which makes the test below least sensitive to
  // rounding.
  for (std::size_t i = 2; i < n; ++i)
    if (glm::length(p[i] - p[0]) > glm::length(p[far] - p[0])) far = i;
  bool onOneLine = true;
  for (std::size_t i = 1; i < n && onOneLine; ++i)
    onOneLine = std::abs(crossOf(p[0], p[far], p[i])) <= span * span * 1e-9;
  if (onOneLine) return "its corners lie on one line (the polygon has no area)";
  for (std::size_t i = 0; i < n; ++i) {
    // An edge that runs straight back along the one before it.
    Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
    // A negative dot product means the direction reverses: (0,0), (2,0), (1,0) gives -2. A corner
    // partway along a straight edge gives a positive one and is allowed.
    const double dot = (double(b.x) - a.x) * (double(c.x) - b.x) + (double(b.y) - a.y) * (double(c.y) - b.y);
    if (std::abs(crossOf(a, b, c)) <= span * span * 1e-9 && dot < 0)
      return "the outline turns straight back on itself at corner " + std::to_string(i + 1) + " " + pointText(b);
  }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = i + 1; k < n; ++k) {
      // Without this skip every polygon would fail, as touching counts as meeting; the last edge
      // also neighbours the first.
      if (k == i + 1 || (i == 0 && k == n - 1)) continue;  // neighbours share a corner
      if (segmentsMeet(p[i], p[(i + 1) % n], p[k], p[(k + 1) % n]))
        return "its edges cross (edge " + std::to_string(i + 1) + " meets edge " + std::to_string(k + 1) +
               "); the outline must not cross itself";
    }
  double area = 0;
  // The sum is twice the area, signed by winding; taking its size accepts corners listed in either
  // direction.
  for (std::size_t i = 0; i < n; ++i) area += crossOf(Vec2(0), p[i], p[(i + 1) % n]);
  if (std::abs(area) * 0.5 <= span * span * 1e-6) return "the polygon has no area to speak of";
  return {};
}

}  // namespace host
