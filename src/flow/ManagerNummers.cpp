#include "flow/ManagerNummers.h"

#include "host/core/Game.h"

void ManagerNummers::describe(host::TypeBuilder<ManagerNummers>& t) {
  t.field("live", &ManagerNummers::live)
      .field("score", &ManagerNummers::score)
      .field("xPos", &ManagerNummers::xPos)
      .field("yPos", &ManagerNummers::yPos)
      .field("CheckPointScore", &ManagerNummers::CheckPointScore)
      .field("difficult", &ManagerNummers::difficult);
}

void ManagerNummers::onCreate() {
  if (game().findService<ManagerNummers>()) return;
  game().setService(this);
  game().keepAcrossLoads(entity());
}

ManagerNummers* ManagerNummers::registered(const host::Game& game) { return game.findService<ManagerNummers>(); }

void ManagerNummers::resetCounters() {
  live = kStartLives;
  xPos = kStartX;
  yPos = kStartY;
  score = 0;
  CheckPointScore = 0;
}

HOST_COMPONENT(ManagerNummers);
