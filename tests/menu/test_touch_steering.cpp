// Level01 played with fingers on the on-screen controls, in both screen shapes.
#include <gtest/gtest.h>

#include <algorithm>

#include "Session.h"
#include "movement/Player.h"
#include "movement/PlayerInput.h"

namespace {

struct TouchRun {
  int width, height;
  const char* script;
};

class TouchSteering : public testing::TestWithParam<TouchRun> {};

TEST_P(TouchSteering, TheRightArrowRunsAndATappedJumpLeapsWhileRunning) {
  const TouchRun t = GetParam();
  menu_test::Session s(t.width, t.height);
  s.start("Level01");
  s.play(t.script);
  s.run(184);
  Player* player = s.game->findFirst<Player>();
  ASSERT_NE(player, nullptr);
  const host::Vec3 start = player->entity().position();

  // Held right arrow, nothing else yet: the player runs right on the ground.
  s.run(75);  // frames 185..259
  const host::Vec3 running = player->entity().position();
  EXPECT_GT(running.x, start.x + 3) << "the right arrow did not move the player";
  EXPECT_TRUE(s.input->touchScreen());

  // The jump tapped by a second finger while the first keeps holding: a running jump.
  float top = running.y;
  float xAtTop = running.x;
  for (int i = 0; i < 60; ++i) {
    s.run(1);
    const host::Vec3 p = player->entity().position();
    if (p.y > top) top = p.y, xAtTop = p.x;
  }
  EXPECT_GT(top, running.y + 0.8f) << "no jump";
  EXPECT_GT(xAtTop, running.x + 1.0f) << "the jump did not carry the run";
  EXPECT_EQ(s.game->faultCount(), 0);

  // Lifting the finger stops the run.
  s.run(80);
  const float stopped = player->entity().position().x;
  s.run(30);
  EXPECT_NEAR(player->entity().position().x, stopped, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TouchSteering,
                         testing::Values(TouchRun{960, 540, "level01_touch_landscape.input"},
                                         TouchRun{540, 960, "level01_touch_portrait.input"}),
                         [](const auto& p) {
                           return p.param.width > p.param.height ? std::string("Landscape") : std::string("Portrait");
                         });

}  // namespace
