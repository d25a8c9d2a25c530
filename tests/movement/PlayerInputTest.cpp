// The player's input: keyboard mode feeds the raw axes, on-screen mode the arrow state, and
// the jump button works in both.

#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "host/core/Registry.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"
#include "movement/PlayerInput.h"

// Presses the on-screen jump control in a frame tick, the way a widget event would arrive.
class OnScreenJumpTap : public host::Component {
 public:
  bool armed = false;
  static void describe(host::TypeBuilder<OnScreenJumpTap>&) {}
  void frameTick() override {
    if (!armed) return;
    armed = false;
    game().require<PlayerInput>().Jumping();
  }
};
HOST_COMPONENT(OnScreenJumpTap);

namespace {

using host::Json;
using host::Vec2;
using playertest::Room;
using playertest::roomScene;

struct InputLab {
  explicit InputLab(bool pcVersion) : room(roomScene({{"canDoubleJump", true}}, {}, Json::array(), {})) {
    input().PC_Version = pcVersion;
    room.seconds(3.1f);  // the level manager's start sequence
    for (int i = 0; i < 120 && !controller().collisions.below; ++i) room.frames(1);
  }
  Room room;
  PlayerInput& input() { return room.game->require<PlayerInput>(); }
  Player& player() { return room.game->require<Player>(); }
  Controller2D& controller() { return *player().entity().findComponent<Controller2D>(); }
};

TEST(PlayerInput, KeyboardModeFeedsTheRawAxesEveryFrame) {
  InputLab lab(true);
  lab.room.input().press(host::Key::Left);
  for (int i = 0; i < 5; ++i) {
    lab.room.frames(1);
    EXPECT_EQ(lab.input().lastInput(), Vec2(-1, 0));
    EXPECT_FLOAT_EQ(lab.input().Horiz, -1);
    // The physics ticks run before the frame ticks: the move uses the last frame's input.
    if (i > 0) {
      EXPECT_EQ(lab.controller().playerInput, Vec2(-1, 0));
    }
  }
  lab.room.input().press(host::Key::Down);
  lab.room.frames(1);
  EXPECT_EQ(lab.input().lastInput(), Vec2(-1, -1));
}

TEST(PlayerInput, OnScreenModeTakesTheArrowsAndLeavesHorizAlone) {
  InputLab lab(false);
  lab.input().Right_Motion();
  lab.room.input().press(host::Key::Left);  // the keyboard's axis does not steer here
  lab.room.frames(2);
  EXPECT_EQ(lab.input().lastInput(), Vec2(1, 0));
  EXPECT_FLOAT_EQ(lab.input().Horiz, 0);
  lab.input().NoArrow();
  lab.room.frames(1);
  EXPECT_EQ(lab.input().lastInput(), Vec2(0, 0));
  lab.input().Left_Motion();
  lab.room.frames(1);
  EXPECT_EQ(lab.input().XInput, -1);
  EXPECT_EQ(lab.input().lastInput(), Vec2(-1, 0));
}

TEST(PlayerInput, AQuickTapOfTheOnScreenJumpGivesAShortJump) {
  struct Case {
    const char* what;
    int heldFrames;
    float expectedTop;  // rise above the floor, roughly
  } cases[] = {
      {"tap", 1, 1.0f},    // cut to the minimum jump at once
      {"held", 40, 4.0f},  // the full jump
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputLab lab(false);
    const float floor = lab.player().entity().position().y;
    float top = floor;
    lab.input().Jumping();
    for (int i = 0; i < 60; ++i) {
      if (i == c.heldFrames) lab.input().NoJumping();
      lab.room.frames(1);
      top = std::max(top, lab.player().entity().position().y);
    }
    EXPECT_NEAR(top - floor, c.expectedTop, 0.35f);
  }
}

TEST(PlayerInput, JumpButtonAndOnScreenJumpInOneFrameJumpOnce) {
  InputLab lab(false);
  const float floor = lab.player().entity().position().y;
  auto& tap = lab.room.game->createEntity("Jump control").addComponent<OnScreenJumpTap>();
  lab.room.input().press(host::Key::Space);  // "Jump" on the keyboard
  tap.armed = true;                          // and the on-screen control, in the same frame
  float top = floor;
  for (int i = 0; i < 60; ++i) {
    lab.room.frames(1);
    top = std::max(top, lab.player().entity().position().y);
  }
  // One full jump, not a jump and an air jump on top of it.
  EXPECT_LE(top - floor, 4.0f);
  EXPECT_GT(top - floor, 3.5f);
}

}  // namespace
