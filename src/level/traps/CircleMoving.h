#pragma once
// Moves its entity along an ellipse around the place it started: x = start x + width * cos(p),
// y = start y + height * sin(p), z = start z + zMove * sin(p), where the phase p grows by
// speed radians a second. The start is the centre, so in the first frame the entity jumps
// about `width` along +x onto the curve. Runs in the frame tick.

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class CircleMoving : public host::Component {
 private:
  float timeCounter = 0;  // phase, radians

 public:
  float speed = 5.0f;   // radians a second
  float width = 4.0f;   // radius along x, world units
  float height = 7.0f;  // radius along y
  float zMove = 0.0f;   // amplitude along z

 private:
  float zz = 0, xx = 0, yy = 0;  // the centre: the world position at on-start

 public:
  static void describe(host::TypeBuilder<CircleMoving>& t);
  void onStart() override;
  void frameTick() override;

  /// The phase in radians, kept within [0, 2 pi).
  float phase() const { return timeCounter; }
};
