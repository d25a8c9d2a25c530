/*
 * Passes the entry of a collider tagged "Player" on to the level manager's EndGame, which can be
 * called again without scheduling a second return to the menu.
 */
#include "flow/DeathTrigger.h"

#include "flow/ManagerGame.h"
#include "host/physics/Collider.h"

void DeathTrigger::describe(host::TypeBuilder<DeathTrigger>& t) {
  t.field("gameManager", &DeathTrigger::gameManager, "the level manager told to end the run");
}

void DeathTrigger::onTriggerEnter(host::Collider& other) {
  if (other.entity().compareTag("Player")) gameManager->EndGame();
}

HOST_COMPONENT(DeathTrigger);
