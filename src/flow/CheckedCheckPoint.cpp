/*
 * Switches Opora on when a collider tagged "Player" enters; nothing here switches it off.
 */
#include "flow/CheckedCheckPoint.h"

#include "host/physics/Collider.h"

void CheckedCheckPoint::onTriggerEnter(host::Collider& other) {
  if (other.entity().compareTag("Player")) Opora->setActive(true);
}

HOST_COMPONENT(CheckedCheckPoint);
