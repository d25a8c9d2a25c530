#pragma once
// Asks the game for a frame rate once, when it is created: the windowed loop then aims for
// RateNumber frames a second (vertical sync may hold it lower; 0 or less means as fast as
// vertical sync allows). The fixed physics step does not change with it.

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class TargetFrames : public host::Component {
 public:
  int RateNumber = 500;  // frames a second

  static void describe(host::TypeBuilder<TargetFrames>& t);
  void onCreate() override;
};
