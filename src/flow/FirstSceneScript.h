#pragma once
// The first scene's one action: open the main menu (bound to a button or the end of the
// first scene's animation in the level data).

#include "host/core/Component.h"
#include "host/core/Registry.h"

class FirstSceneScript : public host::Component {
 public:
  static void describe(host::TypeBuilder<FirstSceneScript>& t) { t.method("next", &FirstSceneScript::next); }
  void next();
};
