#pragma once
// A stationary attacker: its attack entity `col` is active for Daley - 5 seconds, then
// inactive for as long, and so on, beginning with the attack. Each counter runs while it is
// above 5 and hands over when it falls below 5; with Daley 5 or less the attack never ends.
// The attack entity hurts the player through the player's contact logic, by its tag.

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"

namespace host {
class Entity;
}

class FlowerAttack : public host::Component {
 private:
  float restartDelay = 0;  // rest-phase counter, seconds

 public:
  float Daley = 6.0f;  // both counters reload with it; each phase lasts Daley - 5 seconds

 private:
  float Rtime = 0;     // attack-phase counter, seconds; on-start sets it to Daley
  bool attack = true;  // in the attack phase

 public:
  host::Ref<host::Entity> col;  // the attack entity, switched active and inactive

  static void describe(host::TypeBuilder<FlowerAttack>& t);
  void onStart() override;
  void frameTick() override;

  bool attacking() const { return attack; }
};
