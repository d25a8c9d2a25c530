#pragma once
// A level's own music: on starting, it gives the scene's sound bank `clip` for its "Theme"
// (the loop the bank starts when the level begins). The shared level kit keeps one bank for
// every level; each level's backdrop carries one of these to pick its tune.

#include <string>

#include "host/core/Component.h"
#include "host/core/Registry.h"

class LevelMusic : public host::Component {
 public:
  static void describe(host::TypeBuilder<LevelMusic>& t);

  void onStart() override;

  std::string clip;  // under assets/sounds; "" keeps the bank's own
};
