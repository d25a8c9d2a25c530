/*
 * Each physics tick moves the entity towards currentTarget, then checks whether it stands on
 * either end. Reaching an end picks the other as target, sets the speed for that leg and applies
 * the chosen turn. The Rotat180 and Rotathorizontal flags select which handlers run, and all of
 * them share atEnds.
 */
#include "level/platforms/MovePlatformCross.h"

#include "flow/ManagerNummers.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"

HOST_COMPONENT(MovePlatformCross);

namespace {
// Half turns about y and z together amount to one about x.
const host::Vec3 kUpsideDown{0, 180, 180};  // a half turn about the own x axis
const host::Vec3 kTurnAround{0, 180, 0};    // a half turn about the own y axis
}  // namespace

void MovePlatformCross::describe(host::TypeBuilder<MovePlatformCross>& t) {
  t.field("Rotat180", &MovePlatformCross::Rotat180, "turn upside down at each end")
      .field("Rotathorizontal", &MovePlatformCross::Rotathorizontal, "turn around at each end")
      .field("Enemy", &MovePlatformCross::Enemy, "both speeds raised by the run's difficulty")
      .field("objectToMove", &MovePlatformCross::objectToMove, "the entity that shuttles")
      .field("startPoint", &MovePlatformCross::startPoint, "one end of the path")
      .field("endPoint", &MovePlatformCross::endPoint, "the other end, the first one headed for")
      .field("moveSpeed", &MovePlatformCross::moveSpeed, "current speed, units a second; set by the component")
      .field("moveSpeedUp", &MovePlatformCross::moveSpeedUp, "units a second towards endPoint")
      .field("moveSpeedDown", &MovePlatformCross::moveSpeedDown, "units a second towards startPoint");
  // A rider carried as its child starts its own move from where the shuttle took it.
  t.tickOrder(host::TickOrder::Carrier);
}

void MovePlatformCross::onCreate() {
  startmoveSpeedUp = moveSpeedUp;
  startmoveSpeedDown = moveSpeedDown;
  if (Enemy) {
    // Added to the authored speeds, so a difficulty of 1 turns 4 into 5 both ways. The manager is
    // looked up for enemies only.
    const float d = game().require<ManagerNummers>().difficult;
    moveSpeedUp = startmoveSpeedUp + d;
    moveSpeedDown = startmoveSpeedDown + d;
  }
  moveSpeed = moveSpeedUp;
  // A copy of the position, renewed only in atEnds when an end is reached.
  currentTarget = endPoint->position();
}

void MovePlatformCross::physicsTick() {
  host::Entity& moved = *objectToMove;
  // The step is scaled by the tick's length: at speed 4, a tick of 0.02 s covers 0.08 units.
  moved.setPosition(host::moveTowards(moved.position(), currentTarget, moveSpeed * time().deltaTime));
  Verzia_A();
}

void MovePlatformCross::Verzia_A() {
  if (!Rotat180) ROF();
  if (Rotat180) RO();
  // Runs in addition to ROF or RO, so with both flags set an end applies both turns in one tick;
  // the second pass sets the same target and speed again.
  if (Rotathorizontal) RH();
}

void MovePlatformCross::ROF() { atEnds(nullptr); }
void MovePlatformCross::RO() { atEnds(&kUpsideDown); }
void MovePlatformCross::RH() { atEnds(&kTurnAround); }

void MovePlatformCross::atEnds(const host::Vec3* turn) {
  host::Entity& moved = *objectToMove;
  if (host::positionsEqual(moved.position(), endPoint->position())) {
    currentTarget = startPoint->position();
    if (turn) moved.rotate(*turn, host::Space::Self);
    moveSpeed = moveSpeedDown;
  }
  // Tested on its own, not as an else: were both points in the same place, both blocks would run
  // and this one's target and speed would stand.
  if (host::positionsEqual(moved.position(), startPoint->position())) {
    currentTarget = endPoint->position();
    if (turn) moved.rotate(*turn, host::Space::Self);
    moveSpeed = moveSpeedUp;
  }
}
