#pragma once
// A box a character can grab (playerpush). In mode 0 the box keeps its x while nobody holds
// it (the lock follows the box while it is held); in mode 1 it weighs imovableMass while free
// and defaultMass while held; any other mode does neither. Physics tick.
//
// While held, the box leaves the layers its holder's rays collide with (it moves to a spare
// unnamed layer), so the holder can walk it forward; when something solid lies just ahead of
// its far side it goes back to its own layer, so the holder stops against it instead of
// shoving it through a wall (the box stops a step's length short of it at most). A freed box
// is always on its own layer.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {
class Body2D;
template <class T>
class TypeBuilder;
}  // namespace host

class boxpull : public host::Component {
 public:
  float defaultMass = 0;     // mass while held, in mode 1
  float imovableMass = 0;    // mass while free, in mode 1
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

  /// The x the box is locked at while free (mode 0).
  float lockedX() const { return xPos; }
  /// True while a held box has something solid just ahead of its far side.
  bool blocked() const { return blocked_; }

 private:
  static constexpr float kMinLook = 0.05f;  // world units looked ahead at least
  static constexpr float kMaxLook = 0.5f;   // and at most
  static constexpr float kMargin = 0.02f;   // added to the holder's longest step
  static constexpr float kInside = 0.01f;   // the rays start this far inside the face
  int ownLayer_ = -1;                       // the box's layer while free
  int heldLayer_ = -1;                      // the spare layer it takes while held (-1 while free)
  bool blocked_ = false;
  bool wasPushed_ = false;  // beingPushed as of the last physics tick
  float holderX_ = 0;       // the holder's x at the last tick
  float recentStep_ = 0;    // the holder's longest step along x while holding

  void keepLayer();
  void lockX(host::Vec3 p);
  bool stoppedAhead(const host::Body2D& holder, host::LayerMask mask);
};
