#include "level/platforms/PlatformDown.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"

HOST_COMPONENT(PlatformDown);

void PlatformDown::describe(host::TypeBuilder<PlatformDown>& t) {
  t.field("rigid", &PlatformDown::rigid, "the body freed at the player's first touch");
}

void PlatformDown::onTriggerEnter(host::Collider& other) {
  if (other.entity().compareTag("Player")) platformtrue = true;
}

void PlatformDown::frameTick() {
  if (!platformtrue) return;
  host::Body2D& body = *rigid;
  body.freezeX = false;
  body.freezeY = false;
  body.freezeRotation = false;
}
