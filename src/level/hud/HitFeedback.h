#pragma once
// What a player sees when the hopper is hurt: it blinks for a moment and the view shakes a
// little. Looks only: it watches the health fall and changes nothing the health rules read.
//
// Blinking tints the hopper's picture and takes the colour it had back afterwards; the shake
// moves the camera's lens about its rest place under the camera that follows the player, and
// puts it back. Both run on game time, so they wait while the game is paused.

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Registry.h"

namespace host {
class Sprite;
}
class Player;

class HitFeedback : public host::Component {
 public:
  host::Ref<Player> player;
  host::Ref<host::Entity> lens;                       // the camera's lens, a child of the camera that follows
  float flashSeconds = 0.6f;                          // how long the hopper blinks
  float blinkSeconds = 0.08f;                         // one half of a blink
  host::Color flashColor{1.0f, 0.45f, 0.45f, 0.45f};  // multiplies the picture's colour
  float shakeSeconds = 0.25f;
  float shakeDistance = 0.12f;  // world units at the start of the shake, dying away

  static void describe(host::TypeBuilder<HitFeedback>& t);

  void frameTick() override;
  void onDisable() override;

  /// Starts the blink and the shake (a hit while they run starts them again).
  void hit();
  bool flashing() const { return flashLeft_ > 0; }
  bool shaking() const { return shakeLeft_ > 0; }

 private:
  void restore();
  host::Sprite* picture() const;

  float lastHealth_ = -1;
  float flashLeft_ = 0;
  float shakeLeft_ = 0;
  float clock_ = 0;
  host::Color restColor_;
  host::Vec3 restLens_{0, 0, 0};
  bool lensKept_ = false;
};
