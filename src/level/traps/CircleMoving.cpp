#include "level/traps/CircleMoving.h"

#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"

HOST_COMPONENT(CircleMoving);

void CircleMoving::describe(host::TypeBuilder<CircleMoving>& t) {
  t.field("speed", &CircleMoving::speed, "phase speed, radians a second")
      .field("width", &CircleMoving::width, "radius of the ellipse along x, world units")
      .field("height", &CircleMoving::height, "radius of the ellipse along y, world units")
      .field("zMove", &CircleMoving::zMove, "amplitude along z, world units");
}

void CircleMoving::onStart() {
  const host::Vec3 p = entity().position();
  xx = p.x;
  yy = p.y;
  zz = p.z;
}

void CircleMoving::frameTick() {
  // The phase is kept within one turn: the curve is the same, and a saw that has circled for
  // hours keeps moving smoothly instead of stepping as a growing float loses its fraction.
  constexpr float kTurn = 6.2831853f;
  timeCounter = std::fmod(timeCounter + time().deltaTime * speed, kTurn);
  if (timeCounter < 0) timeCounter += kTurn;
  if (!std::isfinite(timeCounter)) timeCounter = 0;
  const float c = std::cos(timeCounter), s = std::sin(timeCounter);
  entity().setPosition(host::Vec3(xx + width * c, yy + height * s, zz + zMove * s));
}
