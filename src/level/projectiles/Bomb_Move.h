#pragma once
// A bomb's flight: Speed world units a second towards -x along world x, whatever the frame
// rate; y and z stay. A bomb that misses everything is removed once far beyond the level
// (LevelBounds), so none keeps flying for ever.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class Bomb_Move : public host::Component {
 public:
  float Speed = 9.5f;  // world units a second towards -x

  static void describe(host::TypeBuilder<Bomb_Move>& t);
  void frameTick() override;
};
