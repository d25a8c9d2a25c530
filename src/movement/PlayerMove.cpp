/*
 * Turns the horizontal axis and the space bar into one velocity per frame and hands it to the
 * host's character mover. onStart looks up the mover and the animation that frameTick then drives.
 * The vertical speed carries over between frames in verticalVelocity, while the sideways speed is
 * rebuilt from the axis each time. Facing and effects go through the helpers shared with
 * Player_Move.
 */
#include "movement/PlayerMove.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/physics/CharacterMover.h"
#include "host/physics/Collider3D.h"
#include "host/render/SpriteAnimation.h"
#include "movement/Player_Move.h"

void PlayerMove::describe(host::TypeBuilder<PlayerMove>& t) {
  t.field("player", &PlayerMove::player, "the model turned to face the walking direction")
      .field("waterSplash", &PlayerMove::waterSplash, "effect left on meeting water")
      .field("SplashUp", &PlayerMove::SplashUp, "height above the character where the splash appears")
      .field("EnemyHit", &PlayerMove::EnemyHit, "effect left on meeting an enemy")
      .field("HitUp", &PlayerMove::HitUp, "height above the character where the hit effect appears");
  t.companion<host::CharacterMover>();
}

void PlayerMove::onStart() {
  controller = findComponent<host::CharacterMover>();
  animator = findComponent<host::SpriteAnimation>();
  platform = false;
}

void PlayerMove::frameTick() {
  if (IsDead) return;
  host::Input& input = game().system<host::Input>();
  const float h = input.axis("Horizontal");
  const float dt = time().deltaTime;
  if (h > 0) faceWalker(*player, 90);
  if (h < 0) faceWalker(*player, -90);

  const bool jumpPressed = input.keyDown(host::Key::Space);
  if (controller->grounded()) {
    // A slight downward speed instead of zero keeps the mover pressed to the floor, and replaces
    // any fall speed built up before landing. At a dt of 0.02 it is -0.24 units a second.
    verticalVelocity = -gravity * dt;
    if (jumpPressed) {
      verticalVelocity = jumpForce;
      animator->setBool("jump", true);
      animator->setBool("walk", false);
    }
  } else {
    verticalVelocity -= gravity * dt;
    animator->setBool("jump", false);
  }
  if (h == 0) animator->setBool("walk", false);
  // The frame of a press is left out, or walking would undo the jump flags set above.
  if (h != 0 && !jumpPressed) {
    animator->setBool("walk", true);
    animator->setBool("jump", false);
  }
  moveVector = host::Vec3(3.0f * h, verticalVelocity, 0);
  // moveVector is a speed; the frame time makes it a distance.
  controller->move(moveVector * dt);
}

void PlayerMove::onTriggerEnter3D(host::Collider3D& other) {
  spawnWalkerEffects(*this, other, EnemyHit, HitUp, waterSplash, SplashUp);
}

void PlayerMove::leavePlatform(const host::Contact3D& contact) {
  if (!contact.other || !contact.other->entity().compareTag("platform")) return;
  platform = false;
  entity().setParent(nullptr, true);
}

void PlayerMove::onContactEnter3D(const host::Contact3D& contact) { leavePlatform(contact); }
void PlayerMove::onContactExit3D(const host::Contact3D& contact) { leavePlatform(contact); }

HOST_COMPONENT(PlayerMove);
