/*
 * The trigger hook sets a deadline and frameTick removes the entity once the clock has passed it;
 * until the first touch the tick does nothing.
 */
#include "level/platforms/brokenPlatform_B.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Collider.h"
#include "level/platforms/PlayerRelease.h"

HOST_COMPONENT(brokenPlatform_B);

void brokenPlatform_B::describe(host::TypeBuilder<brokenPlatform_B>& t) {
  t.field("flipTime", &brokenPlatform_B::flipTime, "seconds from the player's latest touch until it is gone");
}

void brokenPlatform_B::onTriggerEnter(host::Collider& other) {
  if (!other.entity().compareTag("Player")) return;
  destroying = true;
  a = time().time + flipTime;
}

void brokenPlatform_B::frameTick() {
  if (!destroying) return;
  FlipChance = static_cast<float>(a - time().time);
  if (!time().passed(a)) return;
  // This has to come before the destroy, or a player parented to the plank would be removed with
  // it.
  releasePlayerFrom(entity());
  game().destroy(entity());
}
