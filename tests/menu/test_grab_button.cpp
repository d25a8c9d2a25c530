// Level04's on-screen grab button: the one of the screen shape in use shows with that shape's
// HUD, goes with it when the level-complete panel comes up, and a finger on it pushes a crate.
#include <gtest/gtest.h>

#include "Session.h"
#include "host/core/Entity.h"
#include "movement/Player.h"
#include "movement/boxpull.h"

namespace {

struct Shape {
  int width, height;
  const char* shown;   // the grab button of this shape
  const char* hidden;  // the other shape's
  const char* touch;   // the first crate pushed with a finger on that button
};

class GrabButton : public testing::TestWithParam<Shape> {};

TEST_P(GrabButton, ShowsWithItsLayoutsHudAndGoesAtTheGoal) {
  const Shape s = GetParam();
  menu_test::Session run(s.width, s.height, true);
  run.start("Level04");
  run.play("../levels/Level04.input");
  run.run(300);
  EXPECT_TRUE(run.entity(s.shown).activeInHierarchy());
  EXPECT_FALSE(run.entity(s.hidden).activeInHierarchy());

  // The script pushes both crates with E on the way; at the goal the HUD and the button go.
  run.run(2760);
  EXPECT_EQ(run.game->faultCount(), 0);
  for (boxpull* crate : run.game->findAll<boxpull>())
    EXPECT_GT(crate->entity().position().x, 44.0f) << crate->entity().name() << " was not pushed";
  EXPECT_TRUE(run.entity("Level CompleteA").activeInHierarchy() || run.entity("Level CompleteB").activeInHierarchy());
  EXPECT_FALSE(run.entity(s.shown).activeInHierarchy());
  EXPECT_FALSE(run.entity(s.hidden).activeInHierarchy());
}

TEST_P(GrabButton, AFingerOnItPushesTheCrateToTheWallAndTheHopperClimbsIt) {
  const Shape s = GetParam();
  menu_test::Session run(s.width, s.height, true);
  run.start("Level04");
  run.play(s.touch);
  run.run(1050);
  EXPECT_EQ(run.game->faultCount(), 0);
  host::Entity& crate = run.entity("Crate 1");
  EXPECT_NEAR(crate.position().x, 45.5f, 0.1f) << "the crate stands against the wall";
  const host::Vec3 hopper = run.game->findFirst<Player>()->entity().position();
  EXPECT_GT(hopper.x, 46.5f);
  EXPECT_GT(hopper.y, 4.0f) << "the hopper is up on the wall";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GrabButton,
    testing::Values(Shape{960, 540, "Grab Button A", "Grab Button B", "level04_grab_touch_landscape.input"},
                    Shape{540, 960, "Grab Button B", "Grab Button A", "level04_grab_touch_portrait.input"}),
    [](const auto& p) { return p.param.width > p.param.height ? std::string("Landscape") : std::string("Portrait"); });

}  // namespace
