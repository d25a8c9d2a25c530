/*
 * Two routes, a position check each frame and the trigger hook, end in go(), which asks for the
 * removal.
 */
#include "level/projectiles/Destroy_Sud.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/physics/Collider.h"
#include "level/projectiles/LevelBounds.h"

void Destroy_Sud::describe(host::TypeBuilder<Destroy_Sud>&) {}

void Destroy_Sud::frameTick() {
  if (!going_ && LevelBounds::farOutside(*this, entity().position())) go();
}

void Destroy_Sud::onTriggerEnter(host::Collider& other) {
  if (other.entity().compareTag("DestroyArena")) go();
  if (other.entity().compareTag("Player")) go();
}

void Destroy_Sud::go() {
  // Several colliders can enter before the entity is gone; the flag keeps this to one request.
  if (going_) return;
  going_ = true;
  game().destroy(entity());
}

HOST_COMPONENT(Destroy_Sud);
