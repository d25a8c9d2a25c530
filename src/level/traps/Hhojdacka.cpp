/*
 * Counts each stroke down in frame time and turns its entity one way until the count drops below
 * zero.
 */
#include "level/traps/Hhojdacka.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"

HOST_COMPONENT(Hhojdacka);

void Hhojdacka::describe(host::TypeBuilder<Hhojdacka>& t) {
  t.field("Speed", &Hhojdacka::Speed, "turning speed, degrees a second")
      .field("times", &Hhojdacka::times, "seconds of the first stroke; later strokes last twice as long");
}

void Hhojdacka::onStart() {
  SpeedD = 1;
  time = times;
}

void Hhojdacka::frameTick() {
  const float dt = Component::time().deltaTime;
  time -= dt;
  if (time < 0) {
    check = !check;
    time = 2 * times;
  }
  // Read after the flip, so the frame that ends a stroke already turns the new way.
  SpeedD = check ? -1.0f : 1.0f;
  entity().rotate(host::Vec3(0, 0, dt * SpeedD * Speed), host::Space::Self);
}
