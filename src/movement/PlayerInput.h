#pragma once
// Feeds the player character: each frame it builds the movement input from the keyboard axes
// (PC_Version on) or from the on-screen arrows (off, or whenever a touch screen is in use; the
// keys still steer while no arrow is held), and turns presses and releases of the
// "Jump" button into the player's jump start and jump cut. The on-screen controls call the
// public entry points below.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

class Player;
namespace host {
template <class T>
class TypeBuilder;
}

class PlayerInput : public host::Component {
 private:
  host::Ref<Player> player;
  host::Vec2 directionalInput{0, 0};

 public:
  int XInput = 0;          // on-screen arrows: -1, 0 or +1
  float Horiz = 0;         // last raw "Horizontal", written in keyboard mode only
  bool PC_Version = true;  // keyboard when on, on-screen controls when off

  static void describe(host::TypeBuilder<PlayerInput>& t);

  void onStart() override;
  void frameTick() override;

  void Right_Motion();
  void Left_Motion();
  void NoArrow();
  void Jumping();
  void NoJumping();

  /// The input handed to the player in the last frame.
  host::Vec2 lastInput() const { return directionalInput; }
};
