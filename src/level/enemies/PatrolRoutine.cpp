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

// Arrival at a point's x. Exact for an enemy without a parent (the step lands exactly on the
// target); an enemy under a moved parent reads its world x back through the parent's transform,
// which can miss the point's x by a rounding step, so a hair's breadth counts as arrived.
bool arrived(float x, float pointX) {
  const float tolerance = 1e-6f * std::max(1.0f, std::abs(pointX));
  return std::abs(x - pointX) <= tolerance;
}

}  // namespace

host::Routine patrol(host::Component& owner, PatrolState s) {
  while (true) {
    host::Entity& self = owner.entity();
    if (arrived(self.position().x, pointAt(owner, s).position().x)) {
      ++*s.currentPoint;
      co_await host::waitSeconds(*s.timestill);
      self.rotate({0, 180, 0}, host::Space::Self);
    }
    if (*s.currentPoint >= static_cast<int>(s.points->size())) *s.currentPoint = 0;
    const host::Vec3 at = self.position();
    const host::Vec3 target{pointAt(owner, s).position().x, at.y, at.z};
    self.setPosition(host::moveTowards(at, target, *s.step / 20.0f));
    co_await host::nextFrame();
  }
}

}  // namespace level
