/*
 * Moves the entity to the x held by the ManagerNummers service, read once in onStart(), so xPos
 * must have its value by then and later changes are not followed.
 */
#include "camera/KestiCamPosition.h"

#include "flow/ManagerNummers.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"

HOST_COMPONENT(KestiCamPosition);

void KestiCamPosition::describe(host::TypeBuilder<KestiCamPosition>& t) { t.tickOrder(host::TickOrder::Camera); }

void KestiCamPosition::onStart() {
  Pos_X = game().service<ManagerNummers>().xPos;
  const host::Vec3 here = entity().position();
  entity().setPosition({Pos_X, here.y, here.z});
}
