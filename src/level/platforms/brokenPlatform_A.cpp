/*
 * A touch sets a deadline in game time, and frameTick compares the clock with it until the plank
 * can be swapped for its pieces.
 */
#include "level/platforms/brokenPlatform_A.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Collider.h"
#include "level/platforms/PlayerRelease.h"

HOST_COMPONENT(brokenPlatform_A);

void brokenPlatform_A::describe(host::TypeBuilder<brokenPlatform_A>& t) {
  t.field("flipTime", &brokenPlatform_A::flipTime, "seconds from the player's latest touch to the break")
      .field("BroksPlatform", &brokenPlatform_A::BroksPlatform, "the broken pieces, inactive until the break");
}

void brokenPlatform_A::onTriggerEnter(host::Collider& other) {
  if (!other.entity().compareTag("Player")) return;
  destroying = true;
  // A new touch moves the deadline: with flipTime 1, touches at 5.0 and 5.6 break the plank at
  // 6.6.
  a = time().time + flipTime;
}

void brokenPlatform_A::frameTick() {
  if (!destroying) return;
  FlipChance = static_cast<float>(a - time().time);
  if (!time().passed(a)) return;
  // Without its broken pieces the plank stays whole; the test repeats next frame.
  host::Entity* pieces = BroksPlatform.get();
  if (!pieces) return;
  // Only players are detached before the destroy, so pieces meant to outlast the plank must not be
  // its children.
  pieces->setActive(true);
  releasePlayerFrom(entity());
  game().destroy(entity());
}
