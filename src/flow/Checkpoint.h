#pragma once
// A checkpoint: the first time the player character enters it, its flag doubles in size and
// rises, its support appears, "CheckPoint" plays, and the run counters remember the score and
// a position just right of the checkpoint, where a restart after a lost life begins. It acts
// once per scene load.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class Checkpoint : public host::Component {
 public:
  host::Ref<host::Entity> audioManager;  // kept for the level data; the bank is found by type
  host::Ref<host::Entity> Vlajka;        // the flag
  host::Ref<host::Entity> Opora;         // the support

  static constexpr float kFlagRise = 0.6f;
  static constexpr float kRestartOffsetX = 0.2f;

  static void describe(host::TypeBuilder<Checkpoint>& t);
  void onTriggerEnter(host::Collider& other) override;

  bool taken() const { return Temps != 0; }

 private:
  int Temps = 0;  // 1 once taken
  int sc = 0;     // the run's score when it was taken
  bool toldNoSoundBank = false;
};
