#pragma once
// Moves along its own z axis and reverses when its world x leaves a band of maxDistance
// either side of where it started. Give it a turn about y so that its z axis points along
// the world's x (the deck, collider and picture then sit on a child turned back).
//
// Units: world units per second, frame tick.

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class MovingPlatfrom : public host::Component {
 public:
  float speed = 0.0f;        // along the own z axis
  float firstPosX = 0.0f;    // world x at start; the band's centre
  float maxDistance = 0.0f;  // half width of the band
  float playerSpeed = 0.0f;  // kept for the level data; nothing reads it
  bool moveToRight = false;  // true: +z, false: -z; start sets it true

  static void describe(host::TypeBuilder<MovingPlatfrom>& t);
  void onStart() override;
  void frameTick() override;
};
