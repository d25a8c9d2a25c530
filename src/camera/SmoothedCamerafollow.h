#pragma once
// A follow camera that finds the character itself: at on-start it takes the entity tagged
// "Player", then every physics tick springs its x and y toward it (one smooth-damp per axis,
// the fixed step) and, when bound, stays inside the rectangle minpos .. maxpos. Its depth
// stays.
//
// Its file is named apart from CameraFollow.h (the focus-area camera) so that a clone on a
// case-insensitive disk keeps both.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {
template <class T>
class TypeBuilder;
}

class Camerafollow : public host::Component {
 public:
  float smoothtimeX = 0;           // seconds
  float smoothtimeY = 0;           // seconds
  host::Vec2 velocity{0, 0};       // velocity states of the two springs, world units a second
  host::Ref<host::Entity> player;  // set at on-start to the entity tagged "Player"
  host::Vec2 minpos{0, 0};         // lower-left corner of the allowed camera area
  host::Vec2 maxpos{0, 0};         // upper-right corner
  bool bound = false;

  static void describe(host::TypeBuilder<Camerafollow>& t);
  void onStart() override;
  void physicsTick() override;
};
