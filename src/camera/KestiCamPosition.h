#pragma once
// Puts the camera above the restart point when a level opens: at on-start the camera's x
// becomes the run counters' xPos (its y and depth stay). Nothing happens afterwards.

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class KestiCamPosition : public host::Component {
 public:
  static void describe(host::TypeBuilder<KestiCamPosition>& t);
  void onStart() override;

  float PosX() const { return Pos_X; }

 private:
  float Pos_X = 0;  // the restart x read at on-start, world units
};
