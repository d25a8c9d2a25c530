#pragma once
// The frame-rate window that a function key shows and hides in any scene; off at start. It
// lives on an entity kept across scene loads, made on the first press, so it stays up (or down)
// through level changes.

#include "host/core/Ref.h"

namespace host {
class Entity;
class Game;
}  // namespace host

namespace app {

class FrameRateDisplay {
 public:
  /// After each frame: F2 pressed in that frame (`+F2` in a script) shows or hides the window.
  void afterFrame(host::Game& game);
  void toggle(host::Game& game);
  bool shown() const;

 private:
  host::Ref<host::Entity> entity_;
};

}  // namespace app
