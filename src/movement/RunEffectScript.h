#pragma once
// Dust under the player character: a puff every targetTimes seconds while it runs on the
// ground, and (with Jump on) one effect as each jump starts. It only watches the player's jump
// flag and the input; it never changes them.

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"

class Player;
class PlayerInput;
namespace host {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace host

class RunEffectScript : public host::Component {
 private:
  host::Ref<PlayerInput> playerInput;
  host::Ref<Player> player;
  int XInput = 0;   // copy of the input's on-screen arrows, refreshed each frame
  float Horiz = 0;  // copy of the input's raw axis, refreshed each frame

 public:
  host::TemplateRef RunEffect;              // running dust
  host::Ref<host::Entity> PlaceEffect;      // where running dust appears (position, rotation)
  host::TemplateRef JumpEffect;             // jump effect
  host::Ref<host::Entity> JumpPlaceEffect;  // where the jump effect appears
  float targetTimes = 0.2f;                 // seconds between two puffs
  float targetTime = 0;                     // countdown to the next puff, seconds

 private:
  bool jumping = false;  // the effect of the current jump has been spawned

 public:
  bool Jump = false;  // jump effect on

  static void describe(host::TypeBuilder<RunEffectScript>& t);

  void onStart() override;
  void frameTick() override;
};
