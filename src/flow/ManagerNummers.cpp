/*
 * Registers the first run-counter record as the game's service and keeps it across scene loads, so
 * that lives and score survive a level restart until resetCounters starts them afresh.
 */
#include "flow/ManagerNummers.h"

#include "flow/SavedProgress.h"
#include "host/core/Game.h"
#include "host/store/SettingsStore.h"

void ManagerNummers::describe(host::TypeBuilder<ManagerNummers>& t) {
  t.field("live", &ManagerNummers::live, "lives left in the run")
      .field("score", &ManagerNummers::score, "the run's score as the player character last reported it")
      .field("xPos", &ManagerNummers::xPos, "where the player character is placed when a level loads (world units)")
      .field("yPos", &ManagerNummers::yPos, "where the player character is placed when a level loads (world units)")
      .field("CheckPointScore", &ManagerNummers::CheckPointScore,
             "the score at the last checkpoint; 0: no checkpoint counts")
      .field("difficult", &ManagerNummers::difficult, "speed added to enemy movers");
}

void ManagerNummers::onCreate() {
  // A reloaded scene may bring its own record: it stops here, so with 3 lives left the restart
  // still finds 3.
  if (game().findService<ManagerNummers>()) return;
  game().setService(this);
  game().keepAcrossLoads(entity());
  // The run plays at the difficulty chosen last time, Normal in a game that never chose.
  if (auto* store = game().findSystem<host::SettingsStore>())
    difficult = progress::difficultyValue(store->getInt(progress::kDifficulty, progress::kDifficultyNormal));
}

ManagerNummers* ManagerNummers::registered(const host::Game& game) { return game.findService<ManagerNummers>(); }

// The difficulty stays: onCreate reads it only while no record is registered, so a value cleared
// here would not come back from the store.
void ManagerNummers::resetCounters() {
  live = kStartLives;
  xPos = kStartX;
  yPos = kStartY;
  score = 0;
  CheckPointScore = 0;
}

HOST_COMPONENT(ManagerNummers);
