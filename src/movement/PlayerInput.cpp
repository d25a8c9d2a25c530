#include "movement/PlayerInput.h"

#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/input/Input.h"
#include "movement/Player.h"

HOST_COMPONENT(PlayerInput);

void PlayerInput::describe(host::TypeBuilder<PlayerInput>& t) {
  t.field("XInput", &PlayerInput::XInput, "on-screen arrows: -1, 0 or +1")
      .field("Horiz", &PlayerInput::Horiz, "last raw \"Horizontal\", written in keyboard mode only")
      .field("PC_Version", &PlayerInput::PC_Version, "keyboard when on, on-screen controls when off");
  t.method("Right_Motion", &PlayerInput::Right_Motion)
      .method("Left_Motion", &PlayerInput::Left_Motion)
      .method("NoArrow", &PlayerInput::NoArrow)
      .method("Jumping", &PlayerInput::Jumping)
      .method("NoJumping", &PlayerInput::NoJumping);
  t.companion<Player>();
  t.tickOrder(host::TickOrder::Input);
}

void PlayerInput::onStart() { player = requireComponent<Player>(); }

void PlayerInput::frameTick() {
  host::Input& input = game().system<host::Input>();
  // While game time stands still (the pause panel is open) the player is fed nothing: keys
  // pressed over the panel do not jump once it closes.
  if (time().timeScale == 0) return;
  // On a touch screen a level authored for the keyboard is played with the on-screen arrows;
  // its keys and gamepad keep steering whenever no arrow is held.
  const bool touchSteering = PC_Version && input.touchScreen();
  if (PC_Version && !touchSteering) {
    directionalInput = {input.axisRaw("Horizontal"), input.axisRaw("Vertical")};
    player->SetDirectionalInput(directionalInput);
    Horiz = input.axisRaw("Horizontal");
  } else {
    const float x = XInput != 0 || !touchSteering ? static_cast<float>(XInput) : input.axisRaw("Horizontal");
    directionalInput = {x, input.axisRaw("Vertical")};
    player->SetDirectionalInput(directionalInput);
  }
  // The jump button works in both modes, next to the on-screen jump control.
  if (input.buttonDown("Jump")) player->OnJumpInputDown();
  if (input.buttonUp("Jump")) player->OnJumpInputUp();
}

void PlayerInput::Right_Motion() { XInput = 1; }
void PlayerInput::Left_Motion() { XInput = -1; }
void PlayerInput::NoArrow() { XInput = 0; }
void PlayerInput::Jumping() { player->OnJumpInputDown(); }
void PlayerInput::NoJumping() { player->OnJumpInputUp(); }
