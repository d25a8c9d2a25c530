#pragma once
// How far a swinging arm has turned, as the swing arms read it: 180 times the z number of the
// arm's world rotation in its four-number form (x, y, z, w), taken with w >= 0. A rotation has
// two such forms, q and -q; the one with w >= 0 is the turn within +-180 degrees of the rest
// rotation, so an arm authored at 270 degrees reads as one at -90 (m = 180 * sin(t / 2) for a
// turn t about z alone).

#include "host/core/Math.h"

namespace level {

inline float swingMeasure(const host::Quat& worldRotation) {
  const float z = worldRotation.w < 0 ? -worldRotation.z : worldRotation.z;
  return 180.0f * z;
}

}  // namespace level
