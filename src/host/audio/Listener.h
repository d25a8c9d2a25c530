#pragma once
// Where the game is heard from: put one on each camera's entity. The first enabled Listener on
// an active entity hears the world; with none enabled the game is silent.

#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

class Listener : public Component {
 public:
  float volume = 1;  // master volume 0..1

  static void describe(TypeBuilder<Listener>& t);
};

}  // namespace host
