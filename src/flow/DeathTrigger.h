#pragma once
// A death zone: the player character entering it ends the run at once, whatever the lives.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class ManagerGame;

class DeathTrigger : public host::Component {
 public:
  host::Ref<ManagerGame> gameManager;

  static void describe(host::TypeBuilder<DeathTrigger>& t);
  void onTriggerEnter(host::Collider& other) override;
};
