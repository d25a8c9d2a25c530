/*
 * The trigger callbacks only set playerIn; frameTick applies it to the switched entity, so the
 * switch happens in the frame tick and not inside a physics callback.
 */
#include "level/platforms/DisableEnableCollider.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/physics/Collider.h"
#include "level/platforms/PlayerRelease.h"

HOST_COMPONENT(DisableEnableCollider);

void DisableEnableCollider::describe(host::TypeBuilder<DisableEnableCollider>& t) {
  t.field("EnebleDisableObject", &DisableEnableCollider::EnebleDisableObject,
          "the entity kept active only while the player is inside the trigger");
}

void DisableEnableCollider::onStart() { EnebleDisableObject->setActive(false); }

void DisableEnableCollider::onTriggerEnter(host::Collider& other) {
  if (other.entity().compareTag("Player")) playerIn = true;
}

void DisableEnableCollider::onTriggerExit(host::Collider& other) {
  if (other.entity().compareTag("Player")) playerIn = false;
}

void DisableEnableCollider::frameTick() {
  host::Entity& object = *EnebleDisableObject;
  // Must come before setActive, while the entity is still active; activeSelf limits the release to
  // the frame that switches it off.
  if (!playerIn && object.activeSelf()) releasePlayerFrom(object);
  object.setActive(playerIn);
}
