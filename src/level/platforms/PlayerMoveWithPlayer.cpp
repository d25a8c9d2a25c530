/*
 * Contact hooks attach the entity tagged "Player" to this one on touch and hand it to the scene
 * root on parting. No earlier parent is remembered, so a player that had one does not return to
 * it.
 */
#include "level/platforms/PlayerMoveWithPlayer.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/physics/Collider.h"
#include "host/physics/Contact2D.h"

HOST_COMPONENT(PlayerMoveWithPlayer);

void PlayerMoveWithPlayer::describe(host::TypeBuilder<PlayerMoveWithPlayer>&) {}

void PlayerMoveWithPlayer::onContactEnter(const host::Contact2D& contact) {
  host::Entity& other = contact.other->entity();
  if (other.compareTag("Player")) other.setParent(&entity(), true);
}

void PlayerMoveWithPlayer::onContactExit(const host::Contact2D& contact) {
  host::Entity& other = contact.other->entity();
  if (other.compareTag("Player")) other.setParent(nullptr, true);
}
