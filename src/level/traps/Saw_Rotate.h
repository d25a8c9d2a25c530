#pragma once
// A placeholder the saws carry in the level data: it does nothing in any hook.

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class Saw_Rotate : public host::Component {
 public:
  static void describe(host::TypeBuilder<Saw_Rotate>& t);
  void onStart() override {}
  void frameTick() override {}
};
