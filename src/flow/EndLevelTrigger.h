#pragma once
// The level end. On each entry of the player character: saves the level reached, moves the
// run's start position back to the level start, swaps the level music for the winner music,
// shows the level-complete panels through the level manager, and saves the score and the
// name of the run counters' entity.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class ManagerGame;

class EndLevelTrigger : public host::Component {
 public:
  host::Ref<ManagerGame> gameManager;
  host::Ref<host::Entity> AudioManager;  // the level music, switched off
  host::Ref<host::Entity> AudioWinner;   // the winner music, switched on
  int levelToUnlock = 2;                 // the highest level the menu opens after this one

  static void describe(host::TypeBuilder<EndLevelTrigger>& t);
  void onTriggerEnter(host::Collider& other) override;
};
