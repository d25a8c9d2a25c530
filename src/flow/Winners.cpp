#include "flow/Winners.h"

#include "flow/ManagerNummers.h"
#include "host/core/Game.h"

void Winners::describe(host::TypeBuilder<Winners>& t) {
  t.field("player", &Winners::player)
      .field("audioManager", &Winners::audioManager)
      .field("Games", &Winners::Games)
      .field("Manager", &Winners::Manager);
  t.method("BackMenuDeath", &Winners::BackMenuDeath);
}

void Winners::frameTick() {
  player->setActive(false);
  audioManager->setActive(false);
  Games->setActive(false);
  Manager->setActive(false);
}

void Winners::BackMenuDeath() {
  game().require<ManagerNummers>().resetCounters();
  audioManager->setActive(false);
  game().loadScene("MainMenu");
}

HOST_COMPONENT(Winners);
