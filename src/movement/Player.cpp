#include "movement/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/AudioManager.h"
#include "flow/ManagerGame.h"
#include "flow/ManagerNummers.h"
#include "flow/OptionsService.h"
#include "host/core/Entity.h"
#include "host/core/Fault.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/physics/Collider.h"
#include "host/render/SpriteAnimation.h"
#include "host/render/TextLabel.h"
#include "host/store/SettingsStore.h"
#include "movement/Controller2D.h"

HOST_COMPONENT(Player);

void Player::describe(host::TypeBuilder<Player>& t) {
  t.field("waterSplash", &Player::waterSplash, "splash spawned on touching water")
      .field("SplashUp", &Player::SplashUp, "height above the character for the splash")
      .field("EnemyHit", &Player::EnemyHit, "hit effect spawned on touching an enemy")
      .field("HitUp", &Player::HitUp, "twice the height above the character for the hit")
      .field("JumpHit", &Player::JumpHit, "kept for the level data; unused")
      .field("HitJump", &Player::HitJump, "kept for the level data; unused")
      .field("animator", &Player::animator, "gets the booleans \"walk\" and \"jump\"")
      .field("playerTrans", &Player::playerTrans, "the visible model, turned toward travel")
      .field("moveSpeed", &Player::moveSpeed, "units/s at full input")
      .field("maxJumpHeight", &Player::maxJumpHeight, "units, button held")
      .field("minJumpHeight", &Player::minJumpHeight, "units, button released at once")
      .field("timeToJumpApex", &Player::timeToJumpApex, "seconds to the top of a full jump")
      .field("wallJumpClimb", &Player::wallJumpClimb,
             "Wall sliding and wall jumps are not part of play; the fields stay for the level data.")
      .field("wallJumpOff", &Player::wallJumpOff, "kept for the level data; nothing reads it")
      .field("wallLeap", &Player::wallLeap, "kept for the level data; nothing reads it")
      .field("canDoubleJump", &Player::canDoubleJump, "one more jump in the air (authored)")
      .field("jump", &Player::jump, "in a jump: set and cleared by code, read by the dust and platforms")
      .field("wallSlideSpeedMax", &Player::wallSlideSpeedMax, "kept for the level data; nothing reads it")
      .field("wallStickTime", &Player::wallStickTime, "kept for the level data; nothing reads it")
      .field("maxHealth", &Player::maxHealth, "unused")
      .field("health", &Player::health, "unused; the health is healthB")
      .field("score", &Player::score, "the run's score as the character counts it")
      .field("ScoreTextA", &Player::ScoreTextA, "score label, landscape")
      .field("ScoreTextB", &Player::ScoreTextB, "score label, portrait")
      .field("EnergyTextA", &Player::EnergyTextA, "health label, landscape")
      .field("EnergyTextB", &Player::EnergyTextB, "health label, portrait")
      .field("mg", &Player::mg, "unused; the level manager is looked up when needed")
      .field("healthB", &Player::healthB, "health, 0 … 100")
      .field("h100", &Player::h100, "health icon shown at 100, landscape")
      .field("h80", &Player::h80, "health icon shown from 80, landscape")
      .field("h60", &Player::h60, "health icon shown from 60, landscape")
      .field("h40", &Player::h40, "health icon shown from 40, landscape")
      .field("h20", &Player::h20, "health icon shown from 20, landscape")
      .field("h00", &Player::h00, "icon row, first HUD set")
      .field("Bh100", &Player::Bh100, "health icon shown at 100, portrait")
      .field("Bh80", &Player::Bh80, "health icon shown from 80, portrait")
      .field("Bh60", &Player::Bh60, "health icon shown from 60, portrait")
      .field("Bh40", &Player::Bh40, "health icon shown from 40, portrait")
      .field("Bh20", &Player::Bh20, "health icon shown from 20, portrait")
      .field("Bh00", &Player::Bh00, "icon row, second HUD set")
      .field("XStart", &Player::XStart, "start position for the next level, handed over at the level end")
      .field("YStart", &Player::YStart, "kept for the level data; nothing reads it");
  t.method("Right_Motion", &Player::Right_Motion)
      .method("Left_Motion", &Player::Left_Motion)
      .method("NoArrow", &Player::NoArrow)
      .method("Jumping_Bool", &Player::Jumping_Bool)
      .method("OnJumpInputDown", &Player::OnJumpInputDown)
      .method("OnJumpInputUp", &Player::OnJumpInputUp);
  t.companion<Controller2D>();
}

namespace {

// A number as the HUD prints it: the shortest text that reads back as the same number
// ("90", "92.5").
std::string numberText(float v) {
  char buf[32];
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
#else
  // A standard library without to_chars for floats (the browser build's): the fewest digits that
  // read back as the same float.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
#endif
}

void setShown(const host::Ref<host::Entity>& icon, bool on) { icon->setActive(on); }

// One icon row: exactly one icon of the row is shown when the health lands on a listed value.
void showIcons(float health, const host::Ref<host::Entity>* row) {
  static const float kLevels[] = {100, 80, 60, 40, 20, 10};
  for (int i = 0; i < 6; ++i) {
    if (health != kLevels[i]) continue;
    setShown(row[i], true);
    for (int j = 0; j < 6; ++j)
      if (j != i) setShown(row[j], false);
  }
}

}  // namespace

// --- motion ---------------------------------------------------------------------------------

void Player::onCreate() {
  ManagerNummers& counters = game().require<ManagerNummers>();
  Pos_X = counters.xPos;
  Pos_Y = counters.yPos;
  if (counters.CheckPointScore >= 1) {  // the run resumes at a checkpoint
    Pos_X = counters.xPos + 0.5f;
    score = counters.CheckPointScore;
  }
  if (counters.CheckPointScore == 0) score = counters.score;
  entity().setPosition({Pos_X, Pos_Y, -2.0f});

  controller = requireComponent<Controller2D>();
  pullOptions();  // the jump assists (both on unless turned off in the options)

  // Jump values that would not be numbers leave the character without gravity or jumps,
  // and say which value is wrong (after the score display below).
  const bool jumpValuesBad = !(timeToJumpApex > 0) || !(maxJumpHeight > 0) || !(minJumpHeight >= 0);
  if (jumpValuesBad) {
    gravity = maxJumpVelocity = minJumpVelocity = 0;
  } else {
    gravity = (-2.0f * maxJumpHeight) / (timeToJumpApex * timeToJumpApex);
    maxJumpVelocity = std::fabs(gravity) * timeToJumpApex;
    minJumpVelocity = std::sqrt((std::fabs(gravity) + std::fabs(gravity)) * minJumpHeight);
  }

  // A level loaded mid-run shows the score it carries, not the label's authored text. This
  // comes after the jump values, so a level without score labels still falls and jumps.
  showScore();

  if (jumpValuesBad)
    host::fault("jump values out of range (maxJumpHeight " + numberText(maxJumpHeight) + ", minJumpHeight " +
                numberText(minJumpHeight) + ", timeToJumpApex " + numberText(timeToJumpApex) +
                "): maxJumpHeight must be above 0, minJumpHeight at least 0 and timeToJumpApex above 0 seconds");
}

void Player::pullOptions() {
  const auto* service = game().findSystem<OptionsService>();
  if (!service || service->changes() == optionsSeen_) return;
  optionsSeen_ = service->changes();
  const GameOptions& options = service->options();
  coyoteTime = options.coyoteGrace ? GameOptions::kCoyoteSeconds : 0.0f;
  jumpBufferTime = options.jumpBuffer ? GameOptions::kJumpBufferSeconds : 0.0f;
}

void Player::physicsTick() {
  pullOptions();
  if (healthB <= 0) healthD();
  if (game().require<ManagerNummers>().live == 0) game().require<ManagerGame>().EndGame();

  Animatonsn();
  CalculateVelocity();

  const float step = time().deltaTime;
  controller->Move(host::Vec2(velocity.x * step, velocity.y * step), directionalInput, false);
  if (controller->collisions.above || controller->collisions.below) {
    velocity.y = 0;
    jump = false;
  }
  // The assists' clocks (they change nothing while both are off).
  if (controller->collisions.below) {
    airTime_ = 0;
    leftGroundByJump_ = false;
    if (bufferLeft_ > 0) {  // a jump pressed just before landing
      bufferLeft_ = 0;
      groundJump();
      if (bufferReleased_ && velocity.y > minJumpVelocity) velocity.y = minJumpVelocity;
    }
  } else {
    airTime_ += step;
    bufferLeft_ = std::max(0.0f, bufferLeft_ - step);
  }

  if (!IsDead) Walk();

  // The jump sound of the keyboard's Space key.
  host::Input& input = game().system<host::Input>();
  const bool spaceDown = input.keyDown(host::Key::Space);
  if (spaceDown) jump = true;
  if (input.keyUp(host::Key::Space)) {
    jump = false;
    return;
  }
  if (jump && spaceDown && velocity.y < minJumpVelocity) {
    playSound("PlayerJump");
    jump = false;
  }
}

void Player::CalculateVelocity() {
  const float target = directionalInput.x * moveSpeed;
  const float smoothTime = controller->collisions.below ? accelerationTimeGrounded : accelerationTimeAirborne;
  velocity.x = host::smoothDamp(velocity.x, target, velocityXSmoothing, smoothTime, time().deltaTime);
  velocity.y += gravity * time().deltaTime;
}

void Player::SetDirectionalInput(host::Vec2 input) { directionalInput = input; }

void Player::groundJump() {
  jump = true;
  velocity.y = maxJumpVelocity;
  isDoubleJumping = false;
  leftGroundByJump_ = true;
}

void Player::OnJumpInputDown() {
  pullOptions();  // a frame without a physics tick (the first after a pause) has not read them yet
  const bool below = controller->collisions.below;
  // Just walked off a ledge, with the grace time on: still a jump from the ground.
  const bool grace = !below && coyoteTime > 0 && !leftGroundByJump_ && airTime_ <= coyoteTime;
  if (below || grace) {  // ground jump
    groundJump();
    return;
  }
  if (canDoubleJump && !isDoubleJumping) {  // air jump
    velocity.y = maxJumpVelocity;
    jump = true;
    isDoubleJumping = true;
    return;
  }
  if (jumpBufferTime > 0) {  // kept for the landing
    bufferLeft_ = jumpBufferTime;
    bufferReleased_ = false;
  }
}

void Player::OnJumpInputUp() {
  if (bufferLeft_ > 0) bufferReleased_ = true;
  if (velocity.y > minJumpVelocity) {
    velocity.y = minJumpVelocity;
    jump = true;
  }
}

void Player::Walk() {
  const float axis = game().system<host::Input>().axis("Horizontal");
  // The model turns about its vertical axis only; an authored tilt about x and z is kept.
  auto face = [this](float yaw) {
    host::Vec3 e = playerTrans->eulerAngles();
    playerTrans->setRotation(host::quatFromEuler({e.x, yaw, e.z}));
  };
  if (axis > 0 || InputX == 1) face(90.0f);
  if (axis < 0 || InputX == -1) face(-90.0f);
}

void Player::Animatonsn() {
  const float axis = game().system<host::Input>().axis("Horizontal");
  const bool moving = axis != 0 || InputX == -1 || InputX == 1;
  if (axis == 0) animator->setBool("walk", false);
  if (moving && !jump) {
    animator->setBool("walk", true);
    animator->setBool("jump", false);
  }
  if (jump) {
    animator->setBool("walk", false);
    animator->setBool("jump", true);
  }
  if (!moving && !jump) animator->setBool("jump", false);
}

void Player::Right_Motion() { InputX = 1; }
void Player::Left_Motion() { InputX = -1; }
void Player::NoArrow() { InputX = 0; }

void Player::Jumping_Bool() {
  jump = true;
  playSound("PlayerJump");
}

// --- contacts, health and score --------------------------------------------------------------

void Player::onTriggerEnter(host::Collider& other) {
  host::Entity& o = other.entity();

  if (o.compareTag("HealthBox")) {
    healthB = std::min(healthB + 20.0f, 100.0f);
    playSound("HealthBox");
    showHealth();
  }
  if (o.compareTag("EndLevel")) {
    ManagerNummers& counters = game().require<ManagerNummers>();
    counters.xPos = XStart;
    counters.yPos = YStart;
  }
  if (o.compareTag("CheckPoint")) {
    ManagerNummers& counters = game().require<ManagerNummers>();
    const host::Vec3 at = o.position();
    counters.xPos = at.x;
    counters.yPos = at.y;
    game().system<host::SettingsStore>().setInt("PlayerScore", counters.score);
  }
  if (o.compareTag("Enemy")) {
    const host::Vec3 p = entity().position();
    const host::Vec3 spawnAt{p.x, p.y + HitUp * 0.5f, p.z};
    if (EnemyHit.empty()) return;  // no hit effect, no hit
    game().spawn(EnemyHit, spawnAt, entity().rotation());
    healthB -= 10.0f;
    playSound("PlayerEnemyContact");
    showHealth();
  }
  if (o.compareTag("cherry")) {
    // A cherry made of several colliders, or met by several of the player's, enters more than
    // once in a tick; it is still one cherry.
    if (lastCherry_.get() == &o && lastCherryFrame_ == time().frame) return;
    lastCherry_ = &o;
    lastCherryFrame_ = time().frame;
    score += 5;
    game().require<ManagerNummers>().score = score;
    playSound("PlayerCherryContact");
    showScore();
  }
  if (o.compareTag("water")) {
    const host::Vec3 p = entity().position();
    const host::Vec3 spawnAt{p.x, p.y + SplashUp, p.z};
    if (waterSplash.empty()) return;  // no splash, no drowning
    game().spawn(waterSplash, spawnAt, entity().rotation());
    loseLife();
  }
}

void Player::showScore() {
  const std::string text = std::to_string(score);
  ScoreTextA->text = text;
  ScoreTextB->text = text;
}

void Player::showHealth() {
  const std::string text = numberText(healthB);
  EnergyTextA->text = text;
  EnergyTextB->text = text;
  healficonsA();
  healficonsB();
}

void Player::healthD() {
  if (game().require<ManagerNummers>().live >= 1) loseLife();
}

// The death sound and the restart request, once per life: the level reloads soon after and
// brings a fresh player.
void Player::loseLife() {
  if (restartAsked) return;
  playSound("PlayerDeathContact");
  game().require<ManagerGame>().Restarting();
  restartAsked = true;
}

void Player::playSound(const std::string& name) { AudioManager::PlayOnBank(game(), name, toldNoSoundBank); }

void Player::healficonsA() {
  const host::Ref<host::Entity> row[6] = {h100, h80, h60, h40, h20, h00};
  showIcons(healthB, row);
}

void Player::healficonsB() {
  const host::Ref<host::Entity> row[6] = {Bh100, Bh80, Bh60, Bh40, Bh20, Bh00};
  showIcons(healthB, row);
}
