/*
 * Spawns dust and jump effects by polling the player's jump flag and the input once a frame. A
 * jump in progress ends the frame's work early, so the dust countdown moves only while the
 * character runs on the ground.
 */
#include "movement/RunEffectScript.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "movement/Player.h"
#include "movement/PlayerInput.h"

HOST_COMPONENT(RunEffectScript);

void RunEffectScript::describe(host::TypeBuilder<RunEffectScript>& t) {
  t.field("RunEffect", &RunEffectScript::RunEffect, "running dust")
      .field("PlaceEffect", &RunEffectScript::PlaceEffect, "where running dust appears (position, rotation)")
      .field("JumpEffect", &RunEffectScript::JumpEffect, "jump effect")
      .field("JumpPlaceEffect", &RunEffectScript::JumpPlaceEffect, "where the jump effect appears")
      .field("targetTimes", &RunEffectScript::targetTimes, "seconds between two puffs")
      .field("targetTime", &RunEffectScript::targetTime, "countdown to the next puff, seconds")
      .field("Jump", &RunEffectScript::Jump, "jump effect on");
  t.companion<PlayerInput>().companion<Player>();
}

void RunEffectScript::onStart() {
  playerInput = requireComponent<PlayerInput>();
  player = requireComponent<Player>();
  jumping = false;
}

void RunEffectScript::frameTick() {
  Horiz = playerInput->Horiz;
  XInput = playerInput->XInput;

  // The jumping latch limits this to one effect per jump; it is released once the player's flag
  // drops.
  if (Jump && player->jump && !jumping) {
    game().spawn(JumpEffect, JumpPlaceEffect->position(), JumpPlaceEffect->rotation());
    jumping = true;
  }
  if (!player->jump) jumping = false;
  if (player->jump) return;  // no running dust in the air

  // Standing still pauses the countdown without resetting it.
  if (Horiz == 0 && XInput == 0) return;
  if (targetTime >= 0) targetTime -= time().deltaTime;
  if (targetTime <= 0) {
    game().spawn(RunEffect, PlaceEffect->position(), PlaceEffect->rotation());
    // Restarts from the full interval and drops any overshoot: with 0.2 and frames of 0.08
    // seconds, puffs come every third frame, 0.24 seconds apart.
    targetTime = targetTimes;
  }
}
