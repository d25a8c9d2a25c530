/*
 * Shifts the entity by a frame-time step and removes it once out of bounds.
 */
#include "level/projectiles/Bomb_Move.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Time.h"
#include "level/projectiles/LevelBounds.h"

void Bomb_Move::describe(host::TypeBuilder<Bomb_Move>& t) {
  t.field("Speed", &Bomb_Move::Speed, "world units a second towards -x");
}

void Bomb_Move::frameTick() {
  const host::Vec3 p = entity().position();
  // At speed 9.5 a frame of 0.02 seconds moves it 0.19 units.
  const host::Vec3 next{p.x - Speed * time().deltaTime, p.y, p.z};
  entity().setPosition(next);
  if (LevelBounds::farOutside(*this, next)) game().destroy(entity());
}

HOST_COMPONENT(Bomb_Move);
