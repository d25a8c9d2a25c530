#include "level/enemies/PatrolRoutine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/core/Entity.h"
#include "host/core/Fault.h"
#include "host/core/Math.h"

namespace level {

namespace {

host::Entity& pointAt(host::Component& owner, const PatrolState& s) {
  const auto& points = *s.points;
  if (points.empty())
    host::fault("the patrol of '" + owner.entity().name() + "' has no points (patrolpoints is empty)");
  // Only the routine moves the index, and it wraps it; an index out of range starts over.
  if (*s.currentPoint < 0 || *s.currentPoint >= static_cast<int>(points.size())) *s.currentPoint = 0;
  host::Entity* p = points[static_cast<size_t>(*s.currentPoint)].get();
  if (!p)
    host::fault("patrol point " + std::to_string(*s.currentPoint) + " of '" + owner.entity().name() +
                "' is empty or gone");
  return *p;
}

// Arrival at a point's x: the enemy stands exactly on it. An enemy without a parent gets there
// exactly (its last step lands on the point). An enemy under a moved parent reads its world x
// back through the parent's transform, which can miss the point's x by a rounding step even on
// the frame after it landed there; for it, a hair's breadth counts as arrived, but only when the
// last step landed on the point. A walking enemy that comes within a hair of a point is not
// there yet: its next step lands on it.
bool arrived(float x, float pointX, bool landed) {
  if (x == pointX) return true;
  const float tolerance = 1e-6f * std::max(1.0f, std::abs(pointX));
  return landed && std::abs(x - pointX) <= tolerance;
}

}  // namespace

host::Routine patrol(host::Component& owner, PatrolState s) {
  bool landed = false;  // the last step ended on its target
  while (true) {
    host::Entity& self = owner.entity();
    if (arrived(self.position().x, pointAt(owner, s).position().x, landed)) {
      ++*s.currentPoint;
      landed = false;
      co_await host::waitSeconds(*s.timestill);
      self.rotate({0, 180, 0}, host::Space::Self);
    }
    if (*s.currentPoint >= static_cast<int>(s.points->size())) *s.currentPoint = 0;
    const host::Vec3 at = self.position();
    const host::Vec3 target{pointAt(owner, s).position().x, at.y, at.z};
    const host::Vec3 next = host::moveTowards(at, target, *s.step / 20.0f);
    landed = next == target;
    self.setPosition(next);
    co_await host::nextFrame();
  }
}

}  // namespace level
