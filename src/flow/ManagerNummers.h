#pragma once
// The run counters: lives, score, the start position of the player character, the score at
// the last checkpoint and the difficulty. One record lives on its own entity, kept across
// scene loads, and everybody finds it by type (game().require<ManagerNummers>()) and reads
// and writes its fields directly.

#include "host/core/Component.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"

class ManagerNummers : public host::Component {
 public:
  // Nothing is set here: a field that the scene leaves out starts at zero.
  int live = 0;    // lives left in the run
  int score = 0;   // the run's score as the player character last reported it
  float xPos = 0;  // where the player character is placed when a level loads (world units)
  float yPos = 0;
  int CheckPointScore = 0;  // the score at the last checkpoint; 0: no checkpoint counts
  float difficult = 0;      // speed added to enemy movers; the registered record reads the stored choice

  // Start-of-run values of the counter reset.
  static constexpr int kStartLives = 5;
  static constexpr float kStartX = -5.0f;
  static constexpr float kStartY = 0.7f;

  static void describe(host::TypeBuilder<ManagerNummers>& t);

  /// The first record of a game registers as its service and is kept across scene loads; a
  /// later one is left alone: neither registered nor removed, it lives as long as its own scene.
  /// The registered one takes its difficulty from the settings store (Normal when none was
  /// chosen yet).
  void onCreate() override;

  /// The counter reset at the start of a run and on every return to a menu:
  /// live 5, xPos -5, yPos 0.7, score 0, CheckPointScore 0, difficult unchanged.
  void resetCounters();

  /// The record that registered first in this game, or nullptr once it is gone.
  static ManagerNummers* registered(const host::Game& game);
};
