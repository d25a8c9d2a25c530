#include "movement/playerpush.h"

#include <cmath>

#include "host/core/DebugDraw.h"
#include "host/core/Entity.h"
#include "host/core/Fault.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/input/Input.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"
#include "host/physics/FixedJoint.h"
#include "host/physics/World2D.h"
#include "movement/Player.h"
#include "movement/boxpull.h"

HOST_COMPONENT(playerpush);

void playerpush::describe(host::TypeBuilder<playerpush>& t) {
  t.field("distance", &playerpush::distance, "length of the grab ray from the character's position, world units")
      .field("boxMask", &playerpush::boxMask, "layers the grab ray can hit");
  t.method("Grab", &playerpush::Grab).method("NoGrab", &playerpush::NoGrab);
}

namespace {

template <class T>
T& partOfBox(host::Entity& box, const char* what) {
  if (T* c = box.findComponent<T>()) return *c;
  host::fault("the pushable box '" + box.name() + "' has no " + what);
}

// Whether the mapping has a button of this name (older project files may lack "Grab").
bool mapped(const host::Input& input, const char* name) {
  for (const host::ButtonMapping& b : input.buttons())
    if (b.name == name) return true;
  return false;
}

}  // namespace

float playerpush::facing() const {
  // sign() gives +1 for 0, so a flattened character still looks somewhere.
  float dir = host::sign(entity().localScale().x);
  if (const Player* p = findComponent<Player>(); p && p->playerTrans) {
    const float forwardX = p->playerTrans->forward().x;  // the model faces +x at +90 degrees about y
    if (std::abs(forwardX) > 1e-3f) dir *= host::sign(forwardX);
  }
  return dir;
}

void playerpush::Grab() {
  screenDown_ = true;
  screenHeld_ = true;
}

void playerpush::NoGrab() {
  screenUp_ = true;
  screenHeld_ = false;
}

void playerpush::frameTick() {
  host::World2D& physics = game().system<host::World2D>();
  physics.raysStartInColliders = false;

  // The grab control this frame: the mapped button (or E) and the on-screen one. While one of
  // them is held, the other's press or release changes nothing.
  const host::Input& input = game().system<host::Input>();
  bool keyDown, keyUp, keyHeld;
  if (mapped(input, kGrabButton)) {
    keyDown = input.buttonDown(kGrabButton);
    keyUp = input.buttonUp(kGrabButton);
    keyHeld = input.button(kGrabButton);
  } else {
    keyDown = input.keyDown(host::Key::E);
    keyUp = input.keyUp(host::Key::E);
    keyHeld = input.key(host::Key::E);
  }
  const bool screenHeldBefore = screenHeld_ ? !screenDown_ : (screenUp_ && !screenDown_);
  const bool keyHeldBefore = keyHeld ? !keyDown : (keyUp && !keyDown);
  const bool down = (keyDown && !screenHeldBefore) || (screenDown_ && !keyHeldBefore);
  const bool up = (keyUp && !screenHeld_) || (screenUp_ && !keyHeld);
  screenDown_ = screenUp_ = false;

  const host::Vec3 at = entity().position();
  const host::RayHit hit = physics.raycast(host::Vec2(at.x, at.y), host::Vec2(facing(), 0), distance, boxMask);
  if (hit && hit.collider->entity().compareTag("pushable") && down) {
    attach(hit.collider->entity());
    // A press and release within one frame (a quick tap) holds the box for no time at all,
    // rather than leaving it stuck to the character with the control let go.
    if (up) release();
  } else if (up) {
    release();
  }
}

void playerpush::attach(host::Entity& target) {
  box = host::Ref<host::Entity>(&target);
  host::FixedJoint& joint = partOfBox<host::FixedJoint>(target, "FixedJoint");
  boxpull& pull = partOfBox<boxpull>(target, "boxpull");
  joint.connectedBody = host::Ref<host::Body2D>(&requireComponent<host::Body2D>());
  joint.setEnabled(true);
  pull.beingPushed = true;
}

void playerpush::release() {
  // Nothing grabbed yet, or the box is gone (destroyed while held): nothing to let go of.
  host::Entity* target = box.get();
  if (!target) return;
  partOfBox<host::FixedJoint>(*target, "FixedJoint").setEnabled(false);
  partOfBox<boxpull>(*target, "boxpull").beingPushed = false;
}

void playerpush::debugDrawPass() {
  const host::Vec3 at = entity().position();
  host::DebugDraw::line(host::Vec3(at.x, at.y, at.z), host::Vec3(at.x, at.y, 0) + host::Vec3(facing() * distance, 0, 0),
                        host::Color::yellow());
}
