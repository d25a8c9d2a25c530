#pragma once
// A placeholder the spinning coins carry in the level data: it does nothing in any hook.

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class ScoreScript : public host::Component {
 public:
  static void describe(host::TypeBuilder<ScoreScript>& t);
  void onStart() override {}
  void frameTick() override {}
};
