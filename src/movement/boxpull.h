#pragma once
// A box a character can grab (playerpush). In mode 0 the box keeps its x while nobody holds
// it (the lock follows the box while it is held); in mode 1 it weighs imovableMass while free
// and defaultMass while held; any other mode does neither. Physics tick.
//
// While held, the box leaves the layers its holder's rays collide with (it moves to a spare
// unnamed layer), so the holder can walk it forward; as soon as something solid stops the box
// on its far side it goes back to its own layer, so the holder stops against it instead of
// shoving it through a wall. A freed box is always on its own layer.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

#include <vector>

namespace host {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace host

class boxpull : public host::Component {
 public:
  float defaultMass = 0;   // mass while held, in mode 1
  float imovableMass = 0;  // mass while free, in mode 1
  bool beingPushed = false;  // held by a character; written by playerpush

 private:
  float xPos = 0;  // the x the box is held at while free, in mode 0; on-start takes the box's x

 public:
  host::Vec3 lastPos{0, 0, 0};  // the box's position at on-start
  int mode = 0;                 // 0: x lock; 1: mass switch; other: neither
  int colliding = 0;            // kept for the level data; unused

  static void describe(host::TypeBuilder<boxpull>& t);
  void onStart() override;
  void physicsTick() override;
  void onContactEnter(const host::Contact2D& contact) override;
  void onContactExit(const host::Contact2D& contact) override;

  /// The x the box is locked at while free (mode 0).
  float lockedX() const { return xPos; }
  /// True while a held box is stopped by something on its far side.
  bool blocked() const { return blocked_; }

 private:
  struct Touch {
    host::Ref<host::Collider> other;
    host::Vec2 normal{0, 0};  // from the box toward the other collider
    host::Vec2 point{0, 0};   // where they touch
  };
  std::vector<Touch> touching_;
  int ownLayer_ = -1;   // the box's layer while free (-1 until the first tick)
  int heldLayer_ = -1;  // the spare layer it takes while held (-1 while free)
  bool blocked_ = false;
  bool wasPushed_ = false;  // beingPushed as of the last physics tick

  void keepLayer();
  void lockX(host::Vec3 p);
  bool stoppedAhead() const;
};
