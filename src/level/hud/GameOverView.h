#pragma once
// When the run is over ("Game over" shows until the menu comes), the view stays where it was
// instead of following the hopper down a gap into the empty sky below the level. Looks only:
// the hopper, the zones and the way back to the menu go on as before.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class ManagerGame;

class GameOverView : public host::Component {
 public:
  host::Ref<ManagerGame> manager;  // the level manager whose run ends
  host::Ref<host::Entity> camera;  // the camera that follows the hopper

  static void describe(host::TypeBuilder<GameOverView>& t);

  void frameTick() override;

  bool holding() const { return held_; }

 private:
  bool held_ = false;
};
