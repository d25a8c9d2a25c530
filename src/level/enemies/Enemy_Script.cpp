/*
 * Walks the entity forward every frame and turns it round whenever FlipChance falls due, so it
 * paces up and down one stretch. Separately, a player entering its 3D trigger loses health.
 */
#include "level/enemies/Enemy_Script.h"

#include "host/core/Entity.h"
#include "host/core/Fault.h"
#include "host/core/Game.h"
#include "host/core/Time.h"
#include "host/physics/Collider3D.h"
#include "level/enemies/HealthstPlayer.h"

void Enemy_Script::describe(host::TypeBuilder<Enemy_Script>& t) {
  t.field("flipTime", &Enemy_Script::flipTime,
          "seconds between two turns; the first comes flipTime after the first frame")
      .field("movementSpeed", &Enemy_Script::movementSpeed, "world units a second along its own z axis")
      .field("damages", &Enemy_Script::damages, "health taken from a touching player's HealthstPlayer per entry");
}

void Enemy_Script::onStart() { Smer = 1; }

void Enemy_Script::frameTick() {
  entity().translate({0, 0, movementSpeed * time().deltaTime}, host::Space::Self);
  // FlipChance begins at 0, so the first frame is already due: it only arms Smer and sets the time
  // of the first real turn.
  if (time().reached(FlipChance)) {
    flipFacing();
    // Counted from now, not from the old due time, so a late frame also delays the turns after it.
    FlipChance = time().time + flipTime;
  }
}

void Enemy_Script::flipFacing() {
  // The first call only arms the state; every later one turns.
  if (Smer == -1) entity().rotate({0, 180, 0}, host::Space::Self);
  Smer = -1;
}

void Enemy_Script::onTriggerEnter3D(host::Collider3D& other) {
  host::Entity& o = other.entity();
  if (!o.compareTag("Player")) return;
  if (lastHurt_.get() == &o && lastHurtFrame_ == time().frame) return;  // same player, same frame
  HealthstPlayer* health = o.findComponent<HealthstPlayer>();
  // The lines below use health unchecked, so they rely on the fault leaving this method.
  if (!health) host::fault("the player '" + o.name() + "' has no HealthstPlayer to take the damage");
  lastHurt_ = &o;
  lastHurtFrame_ = time().frame;
  health->TakeDamege(damages);
}

HOST_COMPONENT(Enemy_Script);
