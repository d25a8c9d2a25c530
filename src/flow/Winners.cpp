/*
 * Keeps four play entities off by switching them off again every frame, so one that other code
 * turns on is off again after the next tick. BackMenuDeath ends the run and opens the menu.
 */
#include "flow/Winners.h"

#include "flow/ManagerNummers.h"
#include "host/core/Game.h"

void Winners::describe(host::TypeBuilder<Winners>& t) {
  t.field("player", &Winners::player, "the player character's entity, hidden on the winner screen")
      .field("audioManager", &Winners::audioManager, "the level's sound bank entity, switched off")
      .field("Games", &Winners::Games, "the play entities switched off")
      .field("Manager", &Winners::Manager, "the level manager");
  t.method("BackMenuDeath", &Winners::BackMenuDeath);
}

void Winners::frameTick() {
  player->setActive(false);
  audioManager->setActive(false);
  Games->setActive(false);
  Manager->setActive(false);
}

void Winners::BackMenuDeath() {
  // The record survives the load, so the next run would otherwise start with the finished run's
  // numbers.
  game().require<ManagerNummers>().resetCounters();
  audioManager->setActive(false);
  game().loadScene("MainMenu");
}

HOST_COMPONENT(Winners);
