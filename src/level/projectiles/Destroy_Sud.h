#pragma once
// A rolling barrel's end: it goes, without an explosion, when it reaches a "DestroyArena"
// zone or touches the player. A barrel that never reaches an end zone (it fell off, or was
// knocked back) is removed once far beyond the level (LevelBounds), so none pile up.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class Destroy_Sud : public host::Component {
 public:
  static void describe(host::TypeBuilder<Destroy_Sud>& t);
  void frameTick() override;
  void onTriggerEnter(host::Collider& other) override;

 private:
  bool going_ = false;  // its removal has been asked for
  void go();
};
