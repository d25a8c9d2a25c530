/*
 * Moves the missile every frame until a contact ends it; exploded_ then stops both the flight and
 * further impacts.
 */
#include "level/projectiles/Missile.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/physics/Collider3D.h"
#include "level/projectiles/LevelBounds.h"

void Missile::describe(host::TypeBuilder<Missile>& t) {
  t.field("speed", &Missile::speed, "world units a frame along its own forward (z) axis")
      .field("explision", &Missile::explision, "template spawned, unrotated, where it hits");
}

void Missile::frameTick() {
  if (exploded_) return;
  // There is no frame time in this step: speed 0.5 covers 30 units a second at 60 frames and 15 at
  // 30.
  entity().setLocalPosition(entity().localPosition() + entity().forward() * speed);
  if (LevelBounds::farOutside(*this, entity().position())) game().destroy(entity());
}

void Missile::onContactEnter3D(const host::Contact3D& contact) {
  // A launcher contact leaves the flag clear, so the missile flies on.
  if (exploded_ || contact.other->entity().compareTag("Respawn")) return;
  exploded_ = true;
  game().destroy(entity());
  game().spawn(explision, entity().position(), host::Quat(1, 0, 0, 0));
}

HOST_COMPONENT(Missile);
