#pragma once
// A walker for 3D set-ups on the host's character mover: walks at 3 units a second at full
// "Horizontal" axis, falls under its own gravity (12) and jumps with the space bar (8 units a
// second at take-off) when the mover stood on something after its last move. It drives the
// "walk" and "jump" flags of its animation, turns `player` to face the way it walks, and leaves
// a hit effect on meeting an "Enemy" and a splash on meeting "water".

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Registry.h"

namespace host {
class CharacterMover;
class SpriteAnimation;
}  // namespace host

class PlayerMove : public host::Component {
 public:
  host::Ref<host::Entity> player;  // turned to face the walking direction
  host::TemplateRef waterSplash;
  float SplashUp = 1.0f;
  host::TemplateRef EnemyHit;
  float HitUp = 2.0f;

  static void describe(host::TypeBuilder<PlayerMove>& t);
  void onStart() override;
  void frameTick() override;
  void onTriggerEnter3D(host::Collider3D& other) override;
  void onContactEnter3D(const host::Contact3D& contact) override;
  void onContactExit3D(const host::Contact3D& contact) override;

  float vertical() const { return verticalVelocity; }
  host::Vec3 lastMove() const { return moveVector; }

 private:
  void leavePlatform(const host::Contact3D& contact);

  host::Ref<host::CharacterMover> controller;
  host::Ref<host::SpriteAnimation> animator;
  float verticalVelocity = 0;
  float gravity = 12.0f;
  float jumpForce = 8.0f;
  bool IsDead = false;
  bool platform = false;
  host::Vec3 moveVector{0, 0, 0};
};
