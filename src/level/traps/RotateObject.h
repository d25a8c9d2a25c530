#pragma once
// Turns its entity by the Euler angles (x, y, z) degrees about its own axes once every physics
// tick: a fixed amount per step, not per second (z = 2 at 50 steps a second is 100 degrees a
// second, whatever the frame rate).

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class RotateObject : public host::Component {
 public:
  float x = 0;  // degrees per physics tick about the entity's own x axis
  float y = 0;  // ... its own y axis
  float z = 0;  // ... its own z axis

  static void describe(host::TypeBuilder<RotateObject>& t);
  void physicsTick() override;
};
