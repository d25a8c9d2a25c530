/*
 * Walks a character by moving its transform, and holds the facing and effect helpers that
 * PlayerMove also uses. isGrounded ties the parts together: frameTick walks and turns only while
 * it is set and clears it when a jump is flagged, and onContactEnter3D sets it again on ground or
 * a platform. The end of a contact leaves it alone. The platform trigger callbacks only change the
 * entity's parent.
 */
#include "movement/Player_Move.h"

#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/physics/CharacterMover.h"
#include "host/physics/Collider3D.h"
#include "host/render/SpriteAnimation.h"

// Sets an absolute angle rather than adding a turn, so calling it every frame with the same yaw
// changes nothing further.
void faceWalker(host::Entity& e, float yaw) {
  const host::Vec3 tilt = e.eulerAngles();
  e.setRotation(host::quatFromEuler({tilt.x, yaw, tilt.z}));
}

void spawnWalkerEffects(host::Component& self, host::Collider3D& other, const host::TemplateRef& EnemyHit, float HitUp,
                        const host::TemplateRef& waterSplash, float SplashUp) {
  host::Entity& me = self.entity();
  const host::Vec3 p = me.position();
  if (other.entity().compareTag("Enemy")) {
    if (EnemyHit.empty()) return;  // and the water test is skipped as well
    // The offset goes on y alone: with the character at y 1 and HitUp 2, the effect appears at y
    // 3.
    self.game().spawn(EnemyHit, {p.x, p.y + HitUp, p.z}, me.rotation());
  }
  if (other.entity().compareTag("water") && !waterSplash.empty())
    self.game().spawn(waterSplash, {p.x, p.y + SplashUp, p.z}, me.rotation());
}

void Player_Move::describe(host::TypeBuilder<Player_Move>& t) {
  using P = Player_Move;
  t.field("Speed", &P::Speed, "walking speed, units a second at full axis")
      .field("jumpForce", &P::jumpForce, "kept for the level data; nothing reads it")
      .field("waterSplash", &P::waterSplash, "effect left on meeting water")
      .field("SplashUp", &P::SplashUp, "height above the character where the splash appears")
      .field("EnemyHit", &P::EnemyHit, "effect left on meeting an enemy")
      .field("HitUp", &P::HitUp, "height above the character where the hit effect appears")
      .field("xForce", &P::xForce, "kept for the level data; nothing reads it")
      .field("fallMultiplier", &P::fallMultiplier, "kept for the level data; nothing reads it")
      .field("LowMultiplier", &P::LowMultiplier, "kept for the level data; nothing reads it");
}

void Player_Move::onStart() {
  animator = findComponent<host::SpriteAnimation>();
  // Starts as grounded so that walking works before any contact has been reported.
  isGrounded = true;
}

void Player_Move::frameTick() {
  if (IsDead) return;
  host::Input& input = game().system<host::Input>();
  const float h = input.axis("Horizontal");
  const float dt = time().deltaTime;
  Space = input.key(host::Key::Space);
  speedFoot = std::abs(input.axis(horizontalInput));
  host::Entity& e = entity();
  // Turned first, then forward along its own x axis: a step to the left goes towards -x from
  // the first frame on.
  if (h > 0 && isGrounded) {
    faceWalker(e, 0);
    y = 0;
    e.translate({h * Speed * dt, 0, 0}, host::Space::Self);
  }
  if (h < 0 && isGrounded) {
    faceWalker(e, 180);
    y = 180;
    // After the half turn the entity's own x axis points left, so the distance must be positive.
    // With h -0.5, Speed 5 and dt 0.02 it moves 0.05 forward.
    e.translate({-h * Speed * dt, 0, 0}, host::Space::Self);
  }
  // Space is the held state, not the press, so a key kept down through a landing flags another
  // jump in the next frame.
  if (Space && isGrounded) {
    animator->setBool("jump", true);
    animator->setBool("walk", false);
    isGrounded = false;
  } else {
    // Clears the flag in the first frame after a jump was flagged, as isGrounded is false by then.
    // The walk flag stays off until landing.
    animator->setBool("jump", false);
    if (isGrounded) animator->setBool("walk", speedFoot != 0);
  }
}

void Player_Move::onTriggerStay3D(host::Collider3D& other) {
  if (other.entity().compareTag("platform")) entity().setParent(&other.entity(), true);
}

void Player_Move::onTriggerEnter3D(host::Collider3D& other) {
  spawnWalkerEffects(*this, other, EnemyHit, HitUp, waterSplash, SplashUp);
}

// Leaves the character with no parent at all; a parent it had before the platform is not restored.
void Player_Move::onTriggerExit3D(host::Collider3D& other) {
  if (other.entity().compareTag("platform")) entity().setParent(nullptr, true);
}

void Player_Move::onContactEnter3D(const host::Contact3D& contact) {
  if (!contact.other) return;
  const host::Entity& o = contact.other->entity();
  if ((o.compareTag("ground") || o.compareTag("platform")) && !isGrounded) isGrounded = true;
}

HOST_COMPONENT(Player_Move);
