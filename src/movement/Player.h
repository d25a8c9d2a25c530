#pragma once
// The player character: motion (run, variable-height jump, optional air jump, facing, the
// "walk"/"jump" animation flags, the keyboard jump sound) and its contacts (health boxes,
// enemies, cherries, water, checkpoints, the level end), the health model with its two
// number displays and two icon rows, and the score with its two displays.
//
// Input comes from PlayerInput (SetDirectionalInput, OnJumpInputDown, OnJumpInputUp) and from
// the on-screen controls bound in the level data (Right_Motion, Left_Motion, NoArrow,
// Jumping_Bool). Every physics tick turns the velocity into a displacement for Controller2D.

#include <cstdint>
#include <string>

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

class Controller2D;
class ManagerGame;
namespace host {
class Entity;
class SpriteAnimation;
class TextLabel;
template <class T>
class TypeBuilder;
}  // namespace host

class Player : public host::Component {
 public:
  // --- effects ------------------------------------------------------------------------
  host::TemplateRef waterSplash;  // splash spawned on touching water
  float SplashUp = 1;             // height above the character for the splash
  host::TemplateRef EnemyHit;     // hit effect spawned on touching an enemy
  float HitUp = 2;                // twice the height above the character for the hit
  host::TemplateRef JumpHit;      // kept for the level data; unused
  float HitJump = 2;              // kept for the level data; unused

  // --- model and animation ------------------------------------------------------------
  host::Ref<host::SpriteAnimation> animator;  // gets the booleans "walk" and "jump"
  host::Ref<host::Entity> playerTrans;        // the visible model, turned toward travel

  // --- motion -------------------------------------------------------------------------
  float moveSpeed = 6;          // units/s at full input
  float maxJumpHeight = 4;      // units, button held
  float minJumpHeight = 1;      // units, button released at once
  float timeToJumpApex = 0.4f;  // seconds to the top of a full jump

 private:
  float accelerationTimeAirborne = 0.2f;  // seconds
  float accelerationTimeGrounded = 0.1f;  // seconds

 public:
  // Wall sliding and wall jumps are not part of play; the fields stay for the level data.
  host::Vec2 wallJumpClimb{0, 0};
  host::Vec2 wallJumpOff{0, 0};
  host::Vec2 wallLeap{0, 0};
  bool canDoubleJump = false;

 private:
  bool isDoubleJumping = false;  // the air jump has been used since the last ground jump

 public:
  bool jump = false;  // in a jump: set and cleared by code, read by the dust and platforms

 private:
  bool IsDead = false;  // skips the facing step while true; nothing sets it

 public:
  float wallSlideSpeedMax = 3;
  float wallStickTime = 0.25f;

 private:
  float timeToWallUnstick = 0;
  float gravity = 0;          // units/s², derived on-create (negative)
  float maxJumpVelocity = 0;  // take-off speed, derived on-create
  float minJumpVelocity = 0;  // speed kept on an early release, derived on-create
  host::Vec3 velocity{0, 0, 0};
  float velocityXSmoothing = 0;
  host::Ref<Controller2D> controller;
  host::Vec2 directionalInput{0, 0};
  bool wallSliding = false;
  int wallDirX = 0;

 public:
  // --- health and score ---------------------------------------------------------------
  float maxHealth = 100;  // unused
  float health = 0;       // unused; the health is healthB
  int score = 0;
  host::Ref<host::TextLabel> ScoreTextA;
  host::Ref<host::TextLabel> ScoreTextB;
  host::Ref<host::TextLabel> EnergyTextA;
  host::Ref<host::TextLabel> EnergyTextB;

 private:
  int InputX = 0;  // on-screen arrows: -1, 0 or +1

 public:
  host::Ref<ManagerGame> mg;  // unused; the level manager is looked up when needed

 private:
  float Pos_X = 0;  // start position, computed on-create
  float Pos_Y = 0;

 public:
  float healthB = 100;                                          // health, 0 … 100
  host::Ref<host::Entity> h100, h80, h60, h40, h20, h00;        // icon row, first HUD set
  host::Ref<host::Entity> Bh100, Bh80, Bh60, Bh40, Bh20, Bh00;  // icon row, second HUD set
  float XStart = 0;  // start position for the next level, handed over at the level end
  float YStart = 0;

 private:
  // One death asks the level manager for one restart: the health route would otherwise ask on
  // every tick until the reload, and each request would cost a life.
  bool restartAsked = false;
  bool toldNoSoundBank = false;
  /// The bank's sound, or nothing while no bank is on: the hook goes on either way.
  void playSound(const std::string& name);
  // The cherry last scored and the frame it was scored in: one cherry scores once.
  host::Ref<host::Entity> lastCherry_;
  std::uint64_t lastCherryFrame_ = 0;

 public:
  static void describe(host::TypeBuilder<Player>& t);

  // --- hooks --------------------------------------------------------------------------
  void onCreate() override;
  void physicsTick() override;
  void onTriggerEnter(host::Collider& other) override;

  // --- input --------------------------------------------------------------------------
  void SetDirectionalInput(host::Vec2 input);
  void OnJumpInputDown();
  void OnJumpInputUp();
  // On-screen controls.
  void Right_Motion();
  void Left_Motion();
  void NoArrow();
  void Jumping_Bool();

  /// Jump assists, read from the player's options whenever they change (both on unless the player
  /// turns them off; 0 is off, the component's own default: the character then jumps exactly as
  /// described above). coyoteTime: seconds after walking off a ledge in which a jump still leaves
  /// from the ground. jumpBufferTime: seconds a jump pressed in the air is kept, so it happens on
  /// landing.
  float coyoteTime = 0;
  float jumpBufferTime = 0;

  /// The velocity of the last physics tick, units a second.
  host::Vec3 currentVelocity() const { return velocity; }

 private:
  friend class PlayerProbe;  // tests read and set the private state through it

  void groundJump();
  /// Reads the jump assists again when the player's options changed since the last look.
  void pullOptions();
  std::uint64_t optionsSeen_ = 0;  // the options' change count last read
  float airTime_ = 0;              // seconds since the ground was last below
  bool leftGroundByJump_ = false;  // the grace time is for walking off, not for a jump
  float bufferLeft_ = 0;           // seconds a buffered jump still waits for the ground
  bool bufferReleased_ = false;    // the button was let go while it waited

  void CalculateVelocity();
  void Walk();
  void Animatonsn();
  void healthD();
  void healficonsA();
  void healficonsB();
  void showHealth();
  void showScore();
  void loseLife();
};
