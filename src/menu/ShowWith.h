#pragma once
// Keeps `shown` on exactly while `target` is active in the hierarchy: a level's own HUD piece
// (Level04's grab button) comes and goes with the kit's HUD of the screen shape in use, and
// hides under the panels (get ready, level complete, game over) like the rest of that HUD.

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"

class ShowWith : public host::Component {
 public:
  static void describe(host::TypeBuilder<ShowWith>& t);

  void onStart() override { follow(); }
  void lateTick() override { follow(); }

  host::Ref<host::Entity> target;  // the entity whose state is followed
  host::Ref<host::Entity> shown;   // the entity switched with it

 private:
  void follow();
};
