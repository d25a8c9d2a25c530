#pragma once
// A walker that moves its transform directly: `Speed` units a second at full "Horizontal"
// axis while grounded, facing the way it walks. The space bar only flags a jump (the "jump"
// animation flag) and stops walking and turning until a contact with "ground" or "platform"
// begins; any height comes from the animation or from a body. Inside a "platform" trigger it
// rides along as the platform's child. It leaves the same hit and splash effects as PlayerMove.

#include <string>

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Registry.h"

namespace host {
class CharacterMover;
class SpriteAnimation;
}  // namespace host

class Player_Move : public host::Component {
 public:
  float Speed = 5.0f;
  float jumpForce = 5.0f;  // kept for the level data; nothing reads it
  host::TemplateRef waterSplash;
  float SplashUp = 1.0f;
  host::TemplateRef EnemyHit;
  float HitUp = 2.0f;
  float xForce = 100.0f;        // kept for the level data; nothing reads it
  float fallMultiplier = 2.5f;  // kept for the level data; nothing reads it
  float LowMultiplier = 2.0f;   // kept for the level data; nothing reads it

  static void describe(host::TypeBuilder<Player_Move>& t);
  void onStart() override;
  void frameTick() override;
  void onTriggerStay3D(host::Collider3D& other) override;
  void onTriggerEnter3D(host::Collider3D& other) override;
  void onTriggerExit3D(host::Collider3D& other) override;
  void onContactEnter3D(const host::Contact3D& contact) override;

  bool grounded() const { return isGrounded; }
  int facing() const { return y; }

 private:
  host::Ref<host::SpriteAnimation> animator;
  host::Ref<host::CharacterMover> characterController;  // nothing sets or reads it
  [[maybe_unused]] int startHealth = 0;                 // nothing reads it
  bool isGrounded = false;
  int y = 0;  // facing: 0 towards +x, 180 towards -x (degrees about y)
  std::string horizontalInput = "Horizontal";
  float speedFoot = 0;
  bool IsDead = false;
  bool Space = false;
};

/// The effects both walkers leave: a hit effect HitUp above the character on meeting "Enemy"
/// (when there is no hit effect, nothing more happens), a splash SplashUp above it on "water".
void spawnWalkerEffects(host::Component& self, host::Collider3D& other, const host::TemplateRef& EnemyHit, float HitUp,
                        const host::TemplateRef& waterSplash, float SplashUp);
/// The facing rule: a turn of `yaw` degrees about y that keeps an authored tilt about x and z.
void faceWalker(host::Entity& e, float yaw);
