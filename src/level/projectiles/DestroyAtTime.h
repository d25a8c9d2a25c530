#pragma once
// Removes its entity `time` seconds after it starts (with 0, at the end of its first frame):
// spawned explosions and dust take themselves away with it.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class DestroyAtTime : public host::Component {
 public:
  float time = 0;  // seconds from on-start to removal

  static void describe(host::TypeBuilder<DestroyAtTime>& t);
  void onStart() override;
};
