#pragma once
// The final winner screen: while it is active it keeps the play switched off, and its button
// goes back to the main menu with the run counters reset.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class Winners : public host::Component {
 public:
  host::Ref<host::Entity> player;
  host::Ref<host::Entity> audioManager;
  host::Ref<host::Entity> Games;
  host::Ref<host::Entity> Manager;

  static void describe(host::TypeBuilder<Winners>& t);
  void frameTick() override;
  void BackMenuDeath();
};
