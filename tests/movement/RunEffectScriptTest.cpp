// Dust under the player character: a puff every targetTimes seconds while it runs on the
// ground, none in a jump, one jump effect per jump when enabled.

#include <gtest/gtest.h>

#include <vector>

#include "PlayerWorld.h"
#include "movement/Player.h"
#include "movement/PlayerInput.h"
#include "movement/RunEffectScript.h"

namespace {

using host::Json;
using playertest::kDt;
using playertest::Room;
using playertest::roomScene;

Json dustHero(const Json& dust) {
  Json fields = {{"type", "RunEffectScript"},
                 {"RunEffect", "Dust"},
                 {"PlaceEffect", "Feet"},
                 {"JumpEffect", "JumpDust"},
                 {"JumpPlaceEffect", "Feet"}};
  fields.update(dust);
  return Json{{"components", Json::array({Json{{"type", "Body2D"}, {"bodyType", "kinematic"}},
                                          Json{{"type", "BoxCollider"}, {"size", {0.8, 1.0}}},
                                          Json{{"type", "Controller2D"}, {"collisionMask", {"Ground"}}},
                                          Json{{"type", "Player"}, {"animator", "Model"}, {"playerTrans", "Model"}},
                                          Json{{"type", "PlayerInput"}, {"PC_Version", false}}, fields})},
              {"children", Json::array({Json{{"name", "Model"},
                                             {"components", Json::array({Json{{"type", "SpriteAnimation"},
                                                                              {"parameters", {"walk", "jump"}}}})}},
                                        Json{{"name", "Feet"}, {"position", {0, -0.5, 0}}}})}};
}

struct DustLab {
  explicit DustLab(const Json& dust = Json::object()) : room(roomScene({}, {}, Json::array(), dustHero(dust))) {
    // The player is switched off so that nothing but the test sets its jump flag.
    room.seconds(3.1f);
    player().setEnabled(false);
  }
  Room room;
  Player& player() { return room.game->require<Player>(); }
  PlayerInput& input() { return room.game->require<PlayerInput>(); }
  /// Frame numbers (from 1) at which a puff appeared, over n frames.
  std::vector<int> puffFrames(int n) {
    std::vector<int> at;
    int seen = room.countNamed("Dust");
    for (int i = 1; i <= n; ++i) {
      room.frames(1);
      int now = room.countNamed("Dust");
      if (now > seen) at.push_back(i);
      seen = now;
    }
    return at;
  }
};

TEST(RunEffect, RunningPuffsAtOnceThenEveryTargetTimes) {
  DustLab lab;
  lab.input().Right_Motion();
  auto at = lab.puffFrames(60);
  ASSERT_GE(at.size(), 4u);
  EXPECT_EQ(at[0], 1);
  for (size_t i = 1; i < at.size(); ++i) {
    const float gap = (at[i] - at[i - 1]) * kDt;
    EXPECT_GE(gap, 0.2f - 1e-4f);
    EXPECT_LE(gap, 0.2f + kDt + 1e-4f);
  }
}

TEST(RunEffect, NoDustWithoutInputOrInAJump) {
  DustLab lab;
  EXPECT_TRUE(lab.puffFrames(30).empty());  // standing
  lab.input().Left_Motion();
  lab.player().jump = true;
  EXPECT_TRUE(lab.puffFrames(30).empty());  // running in the air
  lab.player().jump = false;
  EXPECT_EQ(lab.puffFrames(1).size(), 1u);  // back on the ground
}

TEST(RunEffect, TheCountdownResumesWhereItStopped) {
  DustLab lab;
  lab.input().Right_Motion();
  lab.puffFrames(7);  // a puff at frame 1, then 6 frames of the countdown
  lab.input().NoArrow();
  lab.puffFrames(30);
  lab.input().Right_Motion();
  auto at = lab.puffFrames(12);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_LT(at[0], 12);  // not a full 0.2 s after the restart
}

TEST(RunEffect, ANegativeStartPuffsAtOnceAndCountsFromTargetTimes) {
  DustLab lab(Json{{"targetTime", -1.0}, {"targetTimes", 0.5}});
  lab.input().Right_Motion();
  auto at = lab.puffFrames(40);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0], 1);
  EXPECT_NEAR((at[1] - at[0]) * kDt, 0.5f, kDt + 1e-4f);
}

TEST(RunEffect, OneJumpEffectPerJumpAndNoneWhenSwitchedOff) {
  struct Case {
    bool on;
    int effects;
  } cases[] = {{true, 2}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on);
    DustLab lab(Json{{"Jump", c.on}});
    for (int jump = 0; jump < 2; ++jump) {
      lab.player().jump = true;
      lab.room.frames(10);
      lab.player().jump = false;
      lab.room.frames(1);
    }
    EXPECT_EQ(lab.room.countNamed("JumpDust"), c.effects);
  }
}

TEST(RunEffect, KeyboardModeRunsOnTheAxisAndOnScreenModeOnlyOnTheArrows) {
  DustLab lab;
  lab.room.input().press(host::Key::Right);
  EXPECT_TRUE(lab.puffFrames(20).empty());  // on-screen mode: the axis does not count
  lab.input().PC_Version = true;
  EXPECT_FALSE(lab.puffFrames(20).empty());
}

}  // namespace
