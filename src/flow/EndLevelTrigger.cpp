#include "flow/EndLevelTrigger.h"

#include <algorithm>

#include "flow/ManagerGame.h"
#include "flow/ManagerNummers.h"
#include "flow/SavedProgress.h"
#include "host/core/Game.h"
#include "host/physics/Collider.h"
#include "host/store/SettingsStore.h"

void EndLevelTrigger::describe(host::TypeBuilder<EndLevelTrigger>& t) {
  t.field("gameManager", &EndLevelTrigger::gameManager, "the level manager told the level is complete")
      .field("AudioManager", &EndLevelTrigger::AudioManager, "the level music, switched off")
      .field("AudioWinner", &EndLevelTrigger::AudioWinner, "the winner music, switched on")
      .field("levelToUnlock", &EndLevelTrigger::levelToUnlock, "the highest level the menu opens after this one");
}

void EndLevelTrigger::onTriggerEnter(host::Collider& other) {
  if (!other.entity().compareTag("Player")) return;
  host::SettingsStore& store = game().system<host::SettingsStore>();

  // Replaying an earlier level never locks the later ones again.
  const int reached = store.getInt(progress::kLevelReached, progress::kLevelReachedDefault);
  store.setInt(progress::kLevelReached, std::max(reached, levelToUnlock));

  ManagerNummers& counters = game().require<ManagerNummers>();
  counters.xPos = ManagerNummers::kStartX;
  // The finished level's checkpoint counts no more: the next level starts at its start with the
  // whole score (with the checkpoint's score it would drop the cherries taken since).
  counters.CheckPointScore = 0;

  AudioManager->setActive(false);
  AudioWinner->setActive(true);
  gameManager->CompletedLevel();

  store.setInt(progress::kPlayerScore, counters.score);
  store.setString(progress::kScoreName, counters.entity().name());
}

HOST_COMPONENT(EndLevelTrigger);
