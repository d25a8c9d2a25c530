// The player character: where it starts, its jump, its facing and animation flags, and what
// touching health boxes, enemies, cherries, water, checkpoints and the level end does to its
// health, score, displays, the run counters, the sound bank and the level manager.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayerWorld.h"
#include "audio/AudioManager.h"
#include "flow/ManagerGame.h"
#include "flow/ManagerNummers.h"
#include "host/audio/SoundSource.h"
#include "host/core/Log.h"
#include "host/render/SpriteAnimation.h"
#include "host/render/TextLabel.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"
#include "movement/PlayerInput.h"

// Reads and sets the private state of a Player.
class PlayerProbe {
 public:
  // The probe holds a plain reference, so it must not outlive the Player it was made for. A
  // restart loads the scene afresh with a new player, which is why Lab::probe() makes a new probe
  // at each call.
  explicit PlayerProbe(Player& p) : p_(p) {}
  float gravity() const { return p_.gravity; }
  float maxJumpVelocity() const { return p_.maxJumpVelocity; }
  float minJumpVelocity() const { return p_.minJumpVelocity; }
  host::Vec3 velocity() const { return p_.velocity; }
  // Sets the vertical speed alone, so a test can put the character at an exact speed in a jump
  // without stepping frames to get there.
  void setVelocityY(float v) { p_.velocity.y = v; }
  bool isDoubleJumping() const { return p_.isDoubleJumping; }
  host::Vec2 directionalInput() const { return p_.directionalInput; }
  int inputX() const { return p_.InputX; }

 private:
  Player& p_;
};

namespace {

using host::Json;
using host::Vec2;
using host::Vec3;
using playertest::Room;
using playertest::roomScene;
using playertest::trigger;

// Room::seconds() turns this into 186 frames of 1/60 s. Tests that need a freely moving character
// have to let this time pass first.
constexpr float kStartSequence = 3.1f;  // the level manager holds the player this long

// Joins a Room with shortcuts to the objects the tests ask about. The accessors look their object
// up at each call and store nothing, so the same Lab still works after a death has reloaded the
// scene and replaced the player.
struct Lab {
  // With runStart false no frame is stepped after loading. That suits tests which read the values
  // set at the start, before gravity changes them, or which must write another scene file first.
  explicit Lab(const std::string& scene, bool runStart = true) : room(scene) {
    if (runStart) room.seconds(kStartSequence);
  }
  Room room;
  host::Game& game() { return *room.game; }
  Player& player() { return game().require<Player>(); }
  PlayerProbe probe() { return PlayerProbe(player()); }
  host::Entity& hero() { return player().entity(); }
  ManagerNummers& counters() { return game().require<ManagerNummers>(); }
  ManagerGame& manager() { return game().require<ManagerGame>(); }
  Controller2D& controller() { return *hero().findComponent<Controller2D>(); }
  std::string text(const char* label) { return room.named(label).findComponent<host::TextLabel>()->text; }
  // Finds the source by the sound's ClipName; the first match wins. Null comes back when no entry
  // has that name, and justPlayed() and playing() both read null as silence.
  host::SoundSource* source(const std::string& clipName) {
    for (const Sound& s : game().require<AudioManager>().sounds())
      if (s.ClipName == clipName) return s.boundSource();
    return nullptr;
  }
  /// The sound started within the last `seconds` and is still playing.
  bool justPlayed(const std::string& clipName, float seconds = 0.05f) {
    host::SoundSource* s = source(clipName);
    // The default window of 0.05 s is three frames. The test tone lasts half a second, so a low
    // playback position tells a fresh start from a sound that was already running.
    return s && s->isPlaying() && s->playbackPosition() < seconds;
  }
  bool playing(const std::string& clipName) {
    host::SoundSource* s = source(clipName);
    return s && s->isPlaying();
  }
  /// Puts the named trigger on the character; the next physics step reports the contact.
  void touch(const std::string& name) {
    // The trigger is moved and not the character, so the character's speed, floor contact and jump
    // state stay what the test made them. The trigger remains at this spot after the call.
    room.named(name).setPosition(hero().position());
    room.frames(1);
  }
  void standOnGround() {
    // Gives the fall at most 120 frames, two seconds. A failed assertion leaves this helper but
    // not the calling test, which goes on with its next line.
    for (int i = 0; i < 120 && !controller().collisions.below; ++i) room.frames(1);
    ASSERT_TRUE(controller().collisions.below) << "the character never reached the floor";
  }
  /// Which icons of a row are shown, as a string of six 0/1 flags (h100 … h00).
  std::string row(const std::string& prefix) {
    // Reads the icons' own active flags, so a hidden HUD parent does not affect the result. The
    // prefix is empty for the first HUD and "B" for the second: h80 alone gives "010000".
    std::string s;
    for (const char* h : {"h100", "h80", "h60", "h40", "h20", "h00"})
      s += room.named(prefix + h).activeSelf() ? '1' : '0';
    return s;
  }
};

// --- start position and score ------------------------------------------------------------------

TEST(PlayerStart, TakesPositionAndScoreFromTheRunCounters) {
  struct Case {
    int checkPointScore;
    float x;
    int score;
  } cases[] = {
      {0, -5.0f, 7},   // fresh level: the counters' score
      {3, -4.5f, 3},   // resumed at a checkpoint: half a unit on, the checkpoint's score
      {-2, -5.0f, 0},  // a negative checkpoint score keeps neither
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkPointScore);
    // No frame may run here, as the height is compared exactly. The room gives the hero no
    // position of its own; x and y come from the counters' -5 and 0.7, and z ends up at -2.
    Lab lab(roomScene({}, {{"score", 7}, {"CheckPointScore", c.checkPointScore}}), false);
    Vec3 at = lab.hero().position();
    EXPECT_FLOAT_EQ(at.x, c.x);
    EXPECT_FLOAT_EQ(at.y, 0.7f);
    EXPECT_FLOAT_EQ(at.z, -2.0f);
    EXPECT_EQ(lab.player().score, c.score);
    EXPECT_EQ(lab.text("ScoreA"), std::to_string(c.score));
    EXPECT_EQ(lab.text("ScoreB"), std::to_string(c.score));
  }
}

TEST(PlayerJump, DerivesGravityAndJumpSpeedsFromHeightsAndApexTime) {
  // The expected numbers are those of constant acceleration. For heights 4 and 1 and apex time
  // 0.4: gravity is -2 * 4 / 0.16 = -50, the full jump speed 50 * 0.4 = 20, and the minimum speed
  // sqrt(2 * 50 * 1) = 10. The second row gives -16, 8 and 4 in the same way.
  struct Case {
    float maxH, minH, apex;
    float gravity, maxV, minV;
  } cases[] = {
      {4, 1, 0.4f, -50, 20, 10},  // the defaults
      {2, 0.5f, 0.5f, -16, 8, 4},
  };
  for (const Case& c : cases) {
    Lab lab(roomScene({{"maxJumpHeight", c.maxH}, {"minJumpHeight", c.minH}, {"timeToJumpApex", c.apex}}), false);
    EXPECT_NEAR(lab.probe().gravity(), c.gravity, 1e-4f);
    EXPECT_NEAR(lab.probe().maxJumpVelocity(), c.maxV, 1e-4f);
    EXPECT_NEAR(lab.probe().minJumpVelocity(), c.minV, 1e-4f);
  }
}

// --- jumps ------------------------------------------------------------------------------------

TEST(PlayerJump, ReleasingEarlyCutsTheRiseOnlyAboveTheMinimumSpeed) {
  Lab lab(roomScene());
  // 15 lies above the minimum speed of 10, so the release lowers it to exactly 10. No frame is
  // stepped in between, which keeps gravity out of the comparison.
  lab.probe().setVelocityY(15);
  lab.player().OnJumpInputUp();
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, 10);
  EXPECT_TRUE(lab.player().jump);

  // The first release left the flag set. It is cleared here to show that a release at 8, under the
  // minimum, changes neither the speed nor the flag.
  lab.player().jump = false;
  lab.probe().setVelocityY(8);
  lab.player().OnJumpInputUp();
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, 8);
  EXPECT_FALSE(lab.player().jump);
}

TEST(PlayerJump, AGroundJumpRisesAndLandsAgain) {
  Lab lab(roomScene());
  lab.standOnGround();
  // Measured after landing, because the character starts at 0.7 while its centre rests near 0.5 on
  // the floor, half its height of 1.
  const float floorY = lab.hero().position().y;
  lab.player().OnJumpInputDown();
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, 20);
  EXPECT_TRUE(lab.player().jump);

  float top = floorY;
  // At speed 20 and gravity -50 the whole flight takes 0.8 s, or 48 frames. Sixty frames therefore
  // cover the rise, the fall and a short stand on the floor, which the checks after the loop rely
  // on.
  for (int i = 0; i < 60; ++i) {
    lab.room.frames(1);
    top = std::max(top, lab.hero().position().y);
  }
  // 4 units in continuous terms; the stepped integration stays a little below.
  EXPECT_GT(top - floorY, 3.5f);
  EXPECT_LE(top - floorY, 4.0f);
  EXPECT_TRUE(lab.controller().collisions.below);
  EXPECT_NEAR(lab.hero().position().y, floorY, 1e-3f);
  EXPECT_FALSE(lab.player().jump);
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, 0);
}

TEST(PlayerJump, OneAirJumpAndNoThird) {
  Lab lab(roomScene({{"canDoubleJump", true}}));
  lab.standOnGround();
  lab.player().OnJumpInputDown();
  // Ten frames of gravity take about 8.3 off the speed, leaving some 11.7. The character is still
  // rising, but slow enough for a new jump to show as a return to 20.
  lab.room.frames(10);
  ASSERT_FALSE(lab.controller().collisions.below);
  ASSERT_LT(lab.probe().velocity().y, 20);

  lab.player().OnJumpInputDown();  // in the air
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, 20);
  EXPECT_TRUE(lab.probe().isDoubleJumping());

  lab.room.frames(10);
  // The speed is again well below 20 here, so a third jump could not pass unnoticed. Comparing
  // with the value just read avoids tying the test to the exact integration.
  const float v = lab.probe().velocity().y;
  lab.player().OnJumpInputDown();  // a third press does nothing
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, v);
}

TEST(PlayerJump, OnlyAGroundJumpGivesTheAirJumpBack) {
  Lab lab(roomScene({{"canDoubleJump", true}}));
  lab.standOnGround();
  // Falling without having jumped: the air jump is there.
  lab.hero().setPosition(lab.hero().position() + Vec3(0, 3, 0));
  // Moving the entity runs no physics. These frames let the controller step without a floor under
  // it, so that the press which follows counts as one in the air.
  lab.room.frames(2);
  lab.player().OnJumpInputDown();
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, 20);
  lab.standOnGround();

  // Landing does not give it back: falling off again, the press does nothing.
  lab.hero().setPosition(lab.hero().position() + Vec3(0, 3, 0));
  lab.room.frames(2);
  // By now the character is falling with a small negative speed. An accepted press would replace
  // it with 20.
  const float v = lab.probe().velocity().y;
  lab.player().OnJumpInputDown();
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, v);
  lab.standOnGround();

  // A ground jump does, and its air jump follows.
  lab.player().OnJumpInputDown();
  // Five frames after the launch the speed is about 15.8, so the character is surely off the floor
  // and a second launch is visible.
  lab.room.frames(5);
  lab.player().OnJumpInputDown();
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, 20);
}

TEST(PlayerJump, WithoutTheAirJumpAPressInTheAirDoesNothing) {
  Lab lab(roomScene());
  lab.standOnGround();
  lab.player().OnJumpInputDown();
  lab.room.frames(10);
  // Same situation as in the double jump tests, but canDoubleJump is left at its default. About
  // 11.7 remains of the launch speed and the press must not raise it.
  const float v = lab.probe().velocity().y;
  lab.player().OnJumpInputDown();
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, v);
}

TEST(PlayerJump, BumpingTheHeadStopsTheRiseAndTheCharacterFalls) {
  // A ceiling 2 units over the floor.
  Json ceiling = {{"name", "Ceiling"},
                  {"layer", "Ground"},
                  {"position", {-5, 2.5, 0}},
                  {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", {4, 1}}}})}};
  // The ceiling spans x from -7 to -3, above the hero's start at -5, and its underside is at 2.5 -
  // 0.5 = 2. The hero's centre can rise from 0.5 to about 1.5, far less than the 4 units of a full
  // jump.
  Lab lab(roomScene({}, {}, Json::array({ceiling})));
  lab.standOnGround();
  lab.player().OnJumpInputDown();
  bool bumped = false;
  // The loop stops at the frame of the contact, since collisions.above describes the latest step
  // and the height at the bump is needed below.
  for (int i = 0; i < 30 && !bumped; ++i) {
    lab.room.frames(1);
    bumped = lab.controller().collisions.above;
  }
  ASSERT_TRUE(bumped);
  EXPECT_LE(lab.probe().velocity().y, 0.0f);
  EXPECT_FALSE(lab.player().jump);
  const float atBump = lab.hero().position().y;
  EXPECT_NEAR(atBump + 0.5f, 2.0f, 0.05f);  // head under the ceiling
  lab.room.frames(5);
  EXPECT_LT(lab.hero().position().y, atBump);
}

TEST(PlayerJump, SpaceOnTheGroundPlaysTheJumpSound) {
  Lab lab(roomScene());
  lab.standOnGround();
  // With the input component off, Space launches no jump, so the sound must come from the player's
  // own look at the key. The jump flag staying false confirms that this path does not start a
  // jump.
  lab.hero().findComponent<PlayerInput>()->setEnabled(false);  // only the keyboard sound path
  lab.room.input().press(host::Key::Space);
  lab.room.frames(1);
  EXPECT_TRUE(lab.justPlayed("PlayerJump"));
  EXPECT_FALSE(lab.player().jump);
}

TEST(PlayerJump, LettingGoOfSpaceInTheAir) {
  // Space is also the "Jump" button. The player's own key check ends the jump flag; the input
  // component's release then cuts the rise, which marks the jump again.
  struct Case {
    const char* what;
    bool inputOn;
    bool jump;
    bool cut;
  } cases[] = {{"the key check alone", false, false, false}, {"with the jump button", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lab lab(roomScene());
    lab.standOnGround();
    lab.room.input().press(host::Key::Space);
    // The input component is still on in both cases, so the press really launches a jump. Six
    // frames later the speed is between 15 and 16, which leaves room for a cut to 10.
    lab.room.frames(6);
    ASSERT_GT(lab.probe().velocity().y, 10);  // still rising fast
    const float before = lab.probe().velocity().y;
    // Switched only now, between press and release, so the two cases differ in nothing but who
    // handles the release.
    lab.hero().findComponent<PlayerInput>()->setEnabled(c.inputOn);
    lab.room.input().release(host::Key::Space);
    lab.room.frames(1);
    EXPECT_EQ(lab.player().jump, c.jump);
    // Without the cut, one frame of gravity goes off: about 0.83. With it the speed is exactly 10
    // at the end of the frame, so this also fixes the order of work: gravity is applied before the
    // release cuts the speed.
    EXPECT_FLOAT_EQ(lab.probe().velocity().y, c.cut ? 10.0f : before - 50.0f / 60.0f);
  }
}

// --- facing and animation ---------------------------------------------------------------------

// The two jump assists of the options: off (the default) the character jumps only from the
// ground; on, a press a few frames after walking off the floor's edge, or a few frames before
// landing, still jumps.
TEST(PlayerAssists, GraceAfterALedgeAndABufferBeforeLandingOnlyWhenOn) {
  // Both blocks run with the assists off and on. The off run shows that the same timing of the
  // press gives no jump by itself.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "assists on" : "assists off");
    {  // walk off the right end of the floor (x = 40), press jump three frames later
      Lab lab(roomScene());
      lab.standOnGround();
      // A grace of 0.1 s is six frames, and the press comes after three.
      lab.player().coyoteTime = on ? 0.1f : 0.0f;
      // Placed one unit before the edge to keep the walk short. The box is 0.8 wide, so the floor
      // carries the character until its centre is about 0.4 past x = 40.
      lab.hero().setPosition({39.0f, lab.hero().position().y, lab.hero().position().z});
      lab.room.input().press(host::Key::Right);
      int air = 0;
      for (int i = 0; i < 120 && air < 3; ++i) {
        lab.room.frames(1);
        // Counts consecutive frames without floor contact and starts again from zero on any
        // contact, so a single flicker of the flag is not taken for leaving the floor.
        air = lab.controller().collisions.below ? 0 : air + 1;
      }
      ASSERT_EQ(air, 3) << "never left the floor";
      ASSERT_LT(lab.probe().velocity().y, 0);
      lab.player().OnJumpInputDown();
      if (on)
        EXPECT_FLOAT_EQ(lab.probe().velocity().y, lab.probe().maxJumpVelocity());
      else
        EXPECT_LT(lab.probe().velocity().y, 0);
      // The grace is for walking off only, and only within its time.
      lab.room.frames(12);
      // Twelve frames are 0.2 s, twice the grace. In the run with assists on, the character is
      // still rising from its first jump, so this also shows that the grace cannot be used twice.
      const float vy = lab.probe().velocity().y;
      lab.player().OnJumpInputDown();
      EXPECT_FLOAT_EQ(lab.probe().velocity().y, vy) << "a second press far from the ledge jumped";
    }
    {  // fall onto the floor, press jump three frames before touching it
      Lab lab(roomScene());
      lab.standOnGround();
      lab.player().jumpBufferTime = on ? 0.1f : 0.0f;
      const float floorY = lab.hero().position().y;
      lab.hero().setPosition({0.0f, floorY + 3.0f, lab.hero().position().z});
      // Keeps this fall in step with the twin, which also runs one frame before its count begins.
      lab.room.frames(1);
      // Frames until landing, measured on a copy of the fall: step until the next would land.
      int toLand = 0;
      {
        // The twin repeats the same drop in a game of its own. This works because the step is
        // fixed, so equal starts give equal falls. It is gone again before the first game
        // continues.
        Lab twin(roomScene());
        twin.standOnGround();
        twin.hero().setPosition({0.0f, floorY + 3.0f, twin.hero().position().z});
        twin.room.frames(1);
        while (!twin.controller().collisions.below && toLand < 200) {
          twin.room.frames(1);
          ++toLand;
        }
      }
      // Keeps toLand - 3 above one, so that the press comes after a real stretch of falling.
      ASSERT_GT(toLand, 4);
      lab.room.frames(toLand - 3);
      ASSERT_FALSE(lab.controller().collisions.below);
      lab.player().OnJumpInputDown();
      // These three frames bring the character to the floor. The highest point is tracked from
      // here on, otherwise the start of the drop, 3 units up, would pass for a jump.
      lab.room.frames(3);
      float top = lab.hero().position().y;
      // Twenty frames after a launch at 20 the character is close to the apex, near 3.9 units, so
      // the limit of 2 leaves a wide margin.
      for (int i = 0; i < 20; ++i) {
        lab.room.frames(1);
        top = std::max(top, lab.hero().position().y);
      }
      if (on)
        EXPECT_GT(top - floorY, 2.0f) << "the buffered jump did not happen on landing";
      else
        EXPECT_NEAR(top, floorY, 1e-3f) << "a press in the air jumped on landing";
    }
  }
}

TEST(PlayerFacing, FollowsTheAxisAndTheArrowsAndLeftWinsWhenTheyDisagree) {
  struct Case {
    const char* what;
    int key;     // held key (0 for none)
    int arrows;  // on-screen arrow state
    float yaw;   // expected model yaw, degrees
  } cases[] = {
      {"axis right", host::Key::Right, 0, 90},
      {"arrow right", 0, 1, 90},
      {"arrow left", 0, -1, -90},
      {"axis right, arrow left", host::Key::Right, -1, -90},
      {"axis left, arrow right", host::Key::Left, 1, -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lab lab(roomScene());
    // A key moves the axis through the input system, while Right_Motion() and Left_Motion() set
    // the arrow state directly. The last two rows use both at once, in opposite directions, and
    // expect left each time.
    if (c.key) lab.room.input().press(c.key);
    if (c.arrows == 1) lab.player().Right_Motion();
    if (c.arrows == -1) lab.player().Left_Motion();
    lab.room.frames(3);
    host::Quat want = host::quatFromEuler({0, c.yaw, 0});
    host::Quat got = lab.room.named("Model").rotation();
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared: 1 means equal whatever the sign.
    EXPECT_NEAR(std::fabs(glm::dot(want, got)), 1.0f, 1e-4f);
  }
}

TEST(PlayerFacing, WithNoInputTheFacingStays) {
  Lab lab(roomScene());
  lab.player().Left_Motion();
  lab.room.frames(2);
  // Left was chosen first because -90 differs from the model's untouched rotation. If letting go
  // reset the facing, the comparison below would fail.
  lab.player().NoArrow();
  lab.room.frames(10);
  host::Quat got = lab.room.named("Model").rotation();
  EXPECT_NEAR(std::fabs(glm::dot(host::quatFromEuler({0, -90, 0}), got)), 1.0f, 1e-4f);
}

TEST(PlayerFacing, AModelTiltKeepsItsTiltWhenItTurns) {
  Lab lab(roomScene());
  host::Entity& model = lab.room.named("Model");
  model.setEulerAngles({20, 0, 0});
  lab.player().Right_Motion();
  lab.room.frames(2);
  // Turning must replace the yaw alone. Writing a whole new rotation of (0, 90, 0) would lose the
  // 20 degrees about x.
  host::Quat want = host::quatFromEuler({20, 90, 0});
  EXPECT_NEAR(std::fabs(glm::dot(want, model.rotation())), 1.0f, 1e-4f);
}

TEST(PlayerAnimation, WalkOnlyWhenMovingOutOfAJumpAndJumpFollowsTheFlag) {
  struct Case {
    const char* what;
    int arrows;
    bool jump;
    bool walk, jumpFlag;
  } cases[] = {
      {"standing", 0, false, false, false},
      {"walking", 1, false, true, false},
      {"jumping in place", 0, true, false, true},
      {"jumping while moving", -1, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lab lab(roomScene());
    // A jump needs the floor here, and standing also makes sure that no flag from the first fall
    // is left when the one measured frame runs.
    lab.standOnGround();
    if (c.arrows == 1) lab.player().Right_Motion();
    if (c.arrows == -1) lab.player().Left_Motion();
    if (c.jump) lab.player().OnJumpInputDown();
    // One frame is enough for the animation flags to follow the player's state, and short enough
    // that the jump cannot have ended.
    lab.room.frames(1);
    auto* anim = lab.room.named("Model").findComponent<host::SpriteAnimation>();
    EXPECT_EQ(anim->getBool("walk"), c.walk);
    EXPECT_EQ(anim->getBool("jump"), c.jumpFlag);
  }
}

// --- on-screen controls ---------------------------------------------------------------------

TEST(PlayerControls, TheOnScreenEntryPointsAreReachableByTheirNames) {
  Lab lab(roomScene());
  lab.standOnGround();
  Player& p = lab.player();
  PlayerInput& in = *lab.hero().findComponent<PlayerInput>();
  // Looks the method up by its text name, as a scene's button would, so renaming one of these
  // methods without its registered name breaks this test. The assertion leaves the lambda before a
  // null method is used.
  auto call = [](host::Component& c, const char* method) {
    const host::MethodInfo* m = c.type().findMethod(method);
    ASSERT_NE(m, nullptr) << method;
    m->call(c);
  };
  call(p, "Left_Motion");
  EXPECT_EQ(lab.probe().inputX(), -1);
  call(p, "Right_Motion");
  EXPECT_EQ(lab.probe().inputX(), 1);
  call(p, "NoArrow");
  EXPECT_EQ(lab.probe().inputX(), 0);

  call(in, "Left_Motion");
  EXPECT_EQ(in.XInput, -1);
  call(in, "Right_Motion");
  EXPECT_EQ(in.XInput, 1);
  call(in, "NoArrow");
  EXPECT_EQ(in.XInput, 0);
  // No frame runs between these calls. The launch speed of 20 is therefore still untouched when
  // NoJumping cuts it to the minimum of 10.
  call(in, "Jumping");
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, 20);
  call(in, "NoJumping");
  EXPECT_FLOAT_EQ(lab.probe().velocity().y, 10);

  // The launch above left the flag true. It is cleared so that Jumping_Bool has to set it.
  p.jump = false;
  call(p, "Jumping_Bool");
  EXPECT_TRUE(p.jump);
  lab.room.frames(1);
  EXPECT_TRUE(lab.playing("PlayerJump"));
}

// --- health -----------------------------------------------------------------------------------

TEST(PlayerHealth, BoxesAndEnemiesMoveHealthTextsAndIconRows) {
  // A box adds 20 up to a limit of 100 and an enemy takes 10. The icons do not simply mirror
  // health: 90 keeps h100, and the last row goes 20, 10, 30 with the empty icon of the 10 still
  // shown, while the text does follow to 30.
  struct Case {
    const char* what;
    float start;
    std::vector<const char*> touches;
    float health;
    const char* text;
    const char* icons;  // h100 h80 h60 h40 h20 h00
  } cases[] = {
      {"90 and a health box is capped at 100", 90, {"Box1"}, 100, "100", "100000"},
      {"100 and an enemy keeps the full icon", 100, {"Enemy1"}, 90, "90", "100000"},
      {"two enemies show only h80", 100, {"Enemy1", "Enemy2"}, 80, "80", "010000"},
      {"70 to 60", 70, {"Enemy1"}, 60, "60", "001000"},
      {"50 to 40", 50, {"Enemy1"}, 40, "40", "000100"},
      {"30 to 20", 30, {"Enemy1"}, 20, "20", "000010"},
      {"down to 10 shows the empty icon", 20, {"Enemy1"}, 10, "10", "000001"},
      {"a box from 10 stays on the empty icon", 20, {"Enemy1", "Box1"}, 30, "30", "000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The triggers wait far from the hero's start at x = -5 and apart from each other, so a
    // contact happens when touch() brings one over and not before.
    Json extra = Json::array({trigger("Box1", "HealthBox", {20, 5}), trigger("Enemy1", "Enemy", {22, 5}),
                              trigger("Enemy2", "Enemy", {24, 5})});
    Lab lab(roomScene({{"healthB", c.start}}, {}, extra));
    for (const char* t : c.touches) lab.touch(t);
    EXPECT_FLOAT_EQ(lab.player().healthB, c.health);
    EXPECT_EQ(lab.text("EnergyA"), c.text);
    EXPECT_EQ(lab.text("EnergyB"), c.text);
    EXPECT_EQ(lab.row(""), c.icons);
    EXPECT_EQ(lab.row("B"), c.icons);
  }
}

TEST(PlayerHealth, ContactsPlayTheirSoundsAndAnEnemyLeavesAHitEffect) {
  Json extra = Json::array({trigger("Box1", "HealthBox", {20, 5}), trigger("Enemy1", "Enemy", {22, 5})});
  // Health starts at 50, so neither the box's limit nor a death gets in the way: it goes to 70 and
  // then to 60.
  Lab lab(roomScene({{"healthB", 50}, {"HitUp", 3}}, {}, extra));
  lab.touch("Box1");
  EXPECT_TRUE(lab.playing("HealthBox"));
  lab.touch("Enemy1");
  EXPECT_TRUE(lab.playing("PlayerEnemyContact"));
  // Asserted before the effect is looked up, because Room::named() needs an entity that exists.
  ASSERT_EQ(lab.room.countNamed("Hit"), 1);
  // Half of HitUp above the character.
  EXPECT_NEAR(lab.room.named("Hit").position().y, lab.hero().position().y + 1.5f, 0.05f);
}

TEST(PlayerHealth, AnEnemyWithoutAHitEffectCostsNothing) {
  // The null replaces the template name in the player's fields. The damage, the sound, the text
  // and the effect itself all depend on that template being there.
  Lab lab(roomScene({{"EnemyHit", nullptr}}, {}, Json::array({trigger("Enemy1", "Enemy", {22, 5})})));
  lab.touch("Enemy1");
  EXPECT_FLOAT_EQ(lab.player().healthB, 100);
  EXPECT_FALSE(lab.playing("PlayerEnemyContact"));
  EXPECT_EQ(lab.text("EnergyA"), "100");
  EXPECT_EQ(lab.room.countNamed("Hit"), 0);
}

TEST(PlayerHealth, DyingWithLivesLeftCostsExactlyOneLifeAndOneReload) {
  Lab lab(roomScene({{"healthB", 10}}, {}, Json::array({trigger("Enemy1", "Enemy", {22, 5})})));
  lab.touch("Enemy1");
  EXPECT_FLOAT_EQ(lab.player().healthB, 0);
  // Health stays at 0 during these frames, so the restart could be asked for repeatedly. The life
  // is taken at the reload, hence still 5 here.
  lab.room.frames(5);  // several ticks at 0 health before the reload
  EXPECT_TRUE(lab.playing("PlayerDeathContact"));
  EXPECT_TRUE(lab.room.named("ResetA").activeSelf());
  EXPECT_EQ(lab.counters().live, 5);

  lab.room.seconds(1.5f);  // the reload
  EXPECT_EQ(lab.counters().live, 4);
  EXPECT_FLOAT_EQ(lab.player().healthB, 10);  // the authored value of the fresh player
  // Waits past the new start sequence as well, so a second restart left over from the same death
  // would have time to take another life.
  lab.room.seconds(kStartSequence + 1.0f);
  EXPECT_EQ(lab.counters().live, 4);
}

TEST(PlayerHealth, WithTheSoundBankOffContactsStillCountAndDeathStillRestarts) {
  // After a game over the bank's entity is off for a few seconds: a jump, a health box, a cherry
  // and a fatal hit then play nothing, and everything else they do still happens.
  Json extra = Json::array({trigger("Box1", "HealthBox", {20, 5}), trigger("Cherry1", "cherry", {24, 5}),
                            trigger("Enemy1", "Enemy", {22, 5})});
  Lab lab(roomScene({{"healthB", 10}}, {}, extra));
  lab.standOnGround();
  // The log is emptied so that the count at the end covers this test's lines alone. Quiet mode is
  // switched back off as the last step because it would otherwise carry over into later tests.
  host::Log::clear();
  host::Log::setQuiet(true);
  lab.room.named("Sounds").setActive(false);
  // The fault count is taken as a baseline, so faults from loading do not matter and new ones do.
  const int faults = lab.game().faultCount();

  lab.player().Jumping_Bool();
  lab.touch("Box1");
  EXPECT_FLOAT_EQ(lab.player().healthB, 30);
  EXPECT_EQ(lab.text("EnergyA"), "30");
  lab.touch("Cherry1");
  EXPECT_EQ(lab.text("ScoreA"), "5");
  // The box raised health to 30, and one enemy hit would leave 20. Setting it to 10 makes the next
  // hit fatal.
  lab.player().healthB = 10;
  lab.touch("Enemy1");
  lab.room.frames(5);
  EXPECT_EQ(lab.text("EnergyA"), "0");
  EXPECT_TRUE(lab.room.named("ResetA").activeSelf()) << "the restart was asked for";

  EXPECT_EQ(lab.game().faultCount(), faults);
  int told = 0;
  // Adds one for each line that mentions the sound bank. Several sounds were asked for by now, so
  // a message per sound would give more than 1.
  for (const auto& line : host::Log::lines()) told += line.text.find("sound bank") != std::string::npos;
  EXPECT_EQ(told, 1) << "said once, not at every sound";
  host::Log::setQuiet(false);
}

TEST(PlayerHealth, WithNoLivesLeftTheGameEnds) {
  Lab lab(roomScene({}, {{"live", 0}}), false);
  // The end of the game loads this scene. The file has to exist before time runs, which is why the
  // Lab was made without the start sequence.
  lab.room.write("scenes/MainMenu.json", R"({"format":1,"entities":[]})");
  lab.room.seconds(kStartSequence);
  EXPECT_TRUE(lab.room.named("DeathA").activeSelf());
  EXPECT_TRUE(lab.room.named("DeathB").activeSelf());
  lab.room.seconds(4.5f);
  EXPECT_EQ(lab.game().activeSceneName(), "MainMenu");
}

// --- water ------------------------------------------------------------------------------------

TEST(PlayerWater, DrownsWithASplashAndNotWithout) {
  {
    Lab lab(roomScene({{"SplashUp", 1.5}}, {}, Json::array({trigger("Lake", "water", {20, 5})})));
    lab.touch("Lake");
    ASSERT_EQ(lab.room.countNamed("Splash"), 1);
    // SplashUp is applied in full, 1.5 giving 1.5, whereas the enemy's HitUp is halved.
    EXPECT_NEAR(lab.room.named("Splash").position().y, lab.hero().position().y + 1.5f, 0.05f);
    EXPECT_TRUE(lab.playing("PlayerDeathContact"));
    EXPECT_TRUE(lab.manager().restartPending());
    EXPECT_FLOAT_EQ(lab.player().healthB, 100);  // water does not touch health
    lab.room.seconds(1.5f);
    EXPECT_EQ(lab.counters().live, 4);
  }
  {
    // Without the splash template the water has no effect at all. The wait of 1.5 s is as long as
    // in the first block, where it was enough for the reload to take a life.
    Lab lab(roomScene({{"waterSplash", nullptr}}, {}, Json::array({trigger("Lake", "water", {20, 5})})));
    lab.touch("Lake");
    EXPECT_EQ(lab.room.countNamed("Splash"), 0);
    EXPECT_FALSE(lab.playing("PlayerDeathContact"));
    EXPECT_FALSE(lab.manager().restartPending());
    lab.room.seconds(1.5f);
    EXPECT_EQ(lab.counters().live, 5);
  }
}

// --- score, checkpoints, level end ------------------------------------------------------------

TEST(PlayerScore, FiveCherriesGiveTwentyFiveAndOnlyACheckpointStoresIt) {
  Json extra = Json::array();
  for (int i = 1; i <= 5; ++i) extra.push_back(trigger("Cherry" + std::to_string(i), "cherry", {20.0f + i, 5}));
  extra.push_back(trigger("Flag", "CheckPoint", {30, 3}));
  Lab lab(roomScene({}, {}, extra));
  for (int i = 1; i <= 5; ++i) lab.touch("Cherry" + std::to_string(i));
  EXPECT_EQ(lab.player().score, 25);
  // The counters follow the score at once, but the settings store must not hold it until a
  // checkpoint is touched.
  EXPECT_EQ(lab.counters().score, 25);
  EXPECT_EQ(lab.text("ScoreA"), "25");
  EXPECT_EQ(lab.text("ScoreB"), "25");
  EXPECT_TRUE(lab.playing("PlayerCherryContact"));
  EXPECT_FALSE(lab.room.store().has("PlayerScore"));

  // The checkpoint stays where it is; the character walks into it.
  lab.room.named("Flag").setPosition({lab.hero().position().x, 0.6f, 0});
  lab.room.frames(1);
  // The fallback of -1 separates a missing entry from a stored score of 0.
  EXPECT_EQ(lab.room.store().getInt("PlayerScore", -1), 25);
  EXPECT_FLOAT_EQ(lab.counters().xPos, lab.hero().position().x);
  // The flag was given the character's x, so x cannot tell the two apart. The y of 0.6 is the
  // flag's own, and shows that the checkpoint's place is recorded.
  EXPECT_FLOAT_EQ(lab.counters().yPos, 0.6f);
}

TEST(PlayerScore, ACherryOfTwoCollidersScoresOnce) {
  Json cherry = trigger("Double", "cherry", {20, 5});
  // The smaller box lies inside the first, so both overlap the character in the same step and one
  // cherry can report two contacts. Counting both would give 10.
  cherry["components"].push_back(Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.3, 0.3}}});
  Lab lab(roomScene({}, {}, Json::array({cherry})));
  lab.touch("Double");
  EXPECT_EQ(lab.player().score, 5);
  EXPECT_EQ(lab.counters().score, 5);
}

TEST(PlayerScore, TheLevelEndHandsOverTheNextStart) {
  // 12 and 3 differ from the counters' starting -5 and 0.7, so the check cannot pass on values
  // that were left alone.
  Lab lab(roomScene({{"XStart", 12}, {"YStart", 3}}, {}, Json::array({trigger("Exit", "EndLevel", {20, 5})})));
  lab.touch("Exit");
  EXPECT_FLOAT_EQ(lab.counters().xPos, 12);
  EXPECT_FLOAT_EQ(lab.counters().yPos, 3);
}

TEST(PlayerScore, AnUntaggedTouchChangesNothing) {
  Lab lab(roomScene({}, {}, Json::array({trigger("Crate", "pushable", {20, 5})})));
  lab.touch("Crate");
  EXPECT_EQ(lab.player().score, 0);
  EXPECT_FLOAT_EQ(lab.player().healthB, 100);
  EXPECT_EQ(lab.game().faultCount(), 0);
}

// --- bad level data -----------------------------------------------------------------------------

TEST(PlayerData, AValueOfTheWrongKindNamesTheFileAndTheField) {
  try {
    // The scene is loaded inside the constructor, so the error leaves it as an exception and
    // FAIL() is reached only if the bad value was accepted.
    Room room(roomScene({{"healthB", "full"}}));
    FAIL() << "the scene loaded";
  } catch (const host::LoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("Room.json"), std::string::npos) << what;
    EXPECT_NE(what.find("healthB"), std::string::npos) << what;
  }
}

TEST(PlayerData, JumpValuesOutOfRangeAreReportedAndLeaveTheCharacterStill) {
  // Each entry spoils one value and leaves the others at their defaults. An apex time of 0 would
  // divide by zero in the gravity formula, which is what the isfinite checks below look for.
  const Json cases[] = {
      {{"timeToJumpApex", 0}}, {{"timeToJumpApex", -1}}, {{"maxJumpHeight", 0}}, {{"minJumpHeight", -1}}};
  for (const Json& bad : cases) {
    SCOPED_TRACE(bad.dump());
    Lab lab(roomScene(bad));
    EXPECT_TRUE(host::Log::contains("jump values out of range"));
    lab.player().OnJumpInputDown();
    lab.room.frames(30);
    const Vec3 at = lab.hero().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    // Gravity and speed stay at 0 even after a press and half a second of frames: the character
    // neither falls nor jumps with values that make no sense.
    EXPECT_FLOAT_EQ(lab.probe().gravity(), 0);
    EXPECT_FLOAT_EQ(lab.probe().velocity().y, 0);
  }
}

TEST(PlayerData, WithoutScoreLabelsTheCharacterStillFallsAndJumps) {
  Lab lab(roomScene({{"ScoreTextA", nullptr}, {"ScoreTextB", nullptr}}));
  EXPECT_GT(lab.game().faultCount(), 0);  // the missing labels are reported
  // The faults from the missing labels must not keep gravity from being worked out, or the
  // character would hang in the air.
  EXPECT_NEAR(lab.probe().gravity(), -50, 1e-4f);
  lab.standOnGround();
  const float floorY = lab.hero().position().y;
  lab.player().OnJumpInputDown();
  lab.room.frames(10);
  EXPECT_GT(lab.hero().position().y, floorY + 1);
}

TEST(PlayerData, WithoutRunCountersTheFaultsAreReportedAndTheGameGoesOn) {
  Json scene = Json::parse(roomScene());
  auto& ents = scene["entities"];
  for (auto it = ents.begin(); it != ents.end(); ++it)
    if ((*it)["name"] == "Counters") {
      // Erasing invalidates the iterator, so the loop has to end right after it. There is one
      // Counters entity, so nothing is missed.
      ents.erase(it);
      break;
    }
  Room room(scene.dump());
  // Four seconds reach past the start sequence, so the faults of the start and of ordinary frames
  // both have their chance to stop the game.
  room.seconds(4);
  EXPECT_GT(room.game->faultCount(), 0);
  EXPECT_TRUE(host::Log::contains("no active ManagerNummers"));
}

}  // namespace
