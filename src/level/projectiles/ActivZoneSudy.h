#pragma once
// Switches the barrel spawner (Sudy_Valej) on its own entity on while the player is inside the
// entity's trigger volume and off otherwise; it starts off. The spawner still hears the
// trigger hooks while off, so it knows the player is there when switched on.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "level/PlayerPresence.h"

class ActivZoneSudy : public host::Component {
 public:
  static void describe(host::TypeBuilder<ActivZoneSudy>& t);
  void onStart() override;
  void onTriggerEnter(host::Collider& other) override;
  void onTriggerExit(host::Collider& other) override;

 private:
  level::PlayerPresence presence_;
};
