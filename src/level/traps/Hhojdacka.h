#pragma once
// A swing: it turns about its own z axis at Speed degrees a second one way for `times`
// seconds, then the other way for twice that, and so on, so it rocks between
// +-(Speed * times) degrees around its starting angle. Runs in the frame tick.

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class Hhojdacka : public host::Component {
 private:
  bool check = false;  // false turns positively, true negatively
  float SpeedD = 0;    // +1 or -1 from check; on-start sets 1

 public:
  float Speed = 5.0f;  // degrees a second

 private:
  float time = 0;  // seconds left in this stroke; on-start takes `times`

 public:
  float times = 5.0f;  // seconds of the first stroke; later strokes last twice as long

  static void describe(host::TypeBuilder<Hhojdacka>& t);
  void onStart() override;
  void frameTick() override;

  /// -1 while turning negatively, +1 otherwise.
  float direction() const { return SpeedD; }
  /// Seconds left in the current stroke.
  float strokeLeft() const { return time; }
};
