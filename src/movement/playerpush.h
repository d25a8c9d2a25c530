#pragma once
// Lets a character grab a box. Every frame it casts a ray of `distance` from the character's
// position along the way it faces, against boxMask; pressing the grab control while that ray
// meets an entity tagged "pushable" binds the box to the character's 2D body with the box's
// fixed joint and marks its boxpull as pushed; letting go of the control frees it again.
// The character remembers the last box it grabbed.
//
// The grab control is the "Grab" button of the input mapping (the E key and a gamepad button
// in assets/project.json; the E key alone when the mapping has no "Grab"), and the on-screen
// grab button, which calls Grab on press and NoGrab on release.
//
// Facing: +x or -x by the sign of the entity's x scale (a scale of 0 counts as +x), turned
// around when the character's model (Player.playerTrans) faces -x, since the player turns its
// model rather than its own scale.
//
// Every frame tick also switches off the 2D world's raysStartInColliders, so from then on no
// ray of the game reports a collider its origin lies in.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace host

class playerpush : public host::Component {
 public:
  float distance = 1;         // length of the grab ray, world units
  host::LayerMask boxMask{};  // layers the grab ray can hit

 private:
  host::Ref<host::Entity> box;  // the box grabbed last; it stays set after the release

  // The on-screen grab button, between two frame ticks.
  bool screenHeld_ = false;
  bool screenDown_ = false;
  bool screenUp_ = false;

 public:
  /// The name of the grab control in the input mapping.
  static constexpr const char* kGrabButton = "Grab";

  static void describe(host::TypeBuilder<playerpush>& t);
  void onStart() override {}
  void frameTick() override;
  void debugDrawPass() override;

  /// On-screen grab button: pressed and released.
  void Grab();
  void NoGrab();

  /// +1 or -1: the way the grab ray points along x.
  float facing() const;
  /// The box grabbed last (empty before any grab, and once that box is destroyed).
  host::Entity* grabbed() const { return box.get(); }

 private:
  void attach(host::Entity& target);
  void release();
};
