// Authored values of the movers, as scene files give them, and damaged or unusable ones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/DebugDraw.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "movement/Controller2D.h"
#include "movement/P1.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

/// An assets folder with the game's project.json and one scene holding a P1 character whose
/// components carry the given extra JSON fields.
class OneScene {
 public:
  // Both strings are spliced in behind an existing field, so a non-empty one must begin with a
  // comma, while an empty one leaves the JSON valid. A collisionMask passed in repeats the key
  // already there, and the "Lava" case relies on the later one being read.
  OneScene(const std::string& controllerFields, const std::string& p1Fields) {
    dir_.copyGameProject();
    // The floor is 1 high and centred at -0.5, so its top is at 0; the hero is 2 high and centred
    // at 1, so its feet are at 0 as well. It starts standing, with no fall to wait for.
    dir_.write("scenes/Room.json", R"({"format": 1, "entities": [
      {"name": "Floor", "layer": "Ground", "position": [0, -0.5], "components": [{"type": "BoxCollider", "size": [20, 1]}]},
      {"name": "Hero", "layer": "Player", "position": [0, 1], "components": [
        {"type": "BoxCollider", "size": [1, 2]},
        {"type": "Controller2D", "collisionMask": ["Ground"])" +
                                       controllerFields + R"(},
        {"type": "P1")" + p1Fields + R"(}]}]})");
  }
  const fs::path& dir() const { return dir_.dir(); }
  fs::path scene() const { return dir_ / "scenes" / "Room.json"; }

 private:
  testsupport::TempAssetsDir dir_{"movement"};
};

// Both systems are in place before a test loads its scene. The tests declare this after their
// OneScene, so the game is destroyed before the folder it was loaded from.
struct Running {
  host::Game game;
  explicit Running(const fs::path& assets) : game(host::Project::load(assets)) {
    game.addSystem(std::make_unique<host::World2D>(game.project()));
    game.addSystem(std::make_unique<host::Input>(game.project()));
  }
};

TEST(Authored, JumpHeightsAndDropTimeComeFromTheScene) {
  OneScene files(R"(, "fallingThroughPlatformResetTimer": 0.3)",
                 R"(, "maxJumpHeight": 2, "minJumpHeight": 0.5, "timeToJumpApex": 0.5, "canDoubleJump": true)");
  Running r(files.dir());
  r.game.loadSceneNow("Room");
  r.game.frame(1.0f / 60);
  P1& p1 = *r.game.findFirst<P1>();
  const Controller2D& c = *p1.findComponent<Controller2D>();
  // Gravity is -2 * height / time², here -2 * 2 / 0.25 = -16. Take-off speed is 16 * 0.5 = 8, and
  // the cut-off speed for the low jump is sqrt(2 * 16 * 0.5) = 4.
  EXPECT_FLOAT_EQ(p1.currentGravity(), -16);
  EXPECT_FLOAT_EQ(p1.takeOffSpeed(), 8);
  EXPECT_FLOAT_EQ(p1.cutOffSpeed(), std::sqrt(32 * 0.5f));
  EXPECT_TRUE(p1.canDoubleJump);
  EXPECT_FLOAT_EQ(c.fallingThroughPlatformResetTimer, 0.3f);
  // The mask is authored as layer names and held as bits: "Ground" alone must give the single bit
  // 8, as the copied project.json numbers the layers.
  EXPECT_EQ(c.collisionMask.bits, 1u << 8);
  EXPECT_EQ(c.collisions.faceDir, 1);
  EXPECT_EQ(r.game.faultCount(), 0);
}

// Each case spoils one field of one component, and loading must stop with an error that names the
// file, the entity and the field. A number is not taken for a bool, and the last case is refused
// for its name although its value is a sound number.
TEST(Authored, ValuesOfTheWrongKindNameTheFileAndTheField) {
  const struct {
    const char* controller;
    const char* p1;
    const char* where;
  } cases[] = {
      {"", R"(, "timeToJumpApex": "slow")", "P1.timeToJumpApex"},
      {"", R"(, "canDoubleJump": 1)", "P1.canDoubleJump"},
      {R"(, "fallingThroughPlatformResetTimer": [0.1])", "", "Controller2D.fallingThroughPlatformResetTimer"},
      {R"(, "collisionMask": ["Lava"])", "", "Controller2D.collisionMask"},
      {"", R"(, "moveSpeed": 9)", "P1.moveSpeed"},  // not an authored value
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.where);
    // A new folder and a new game for each case keep a half-loaded scene from reaching the next
    // one.
    OneScene files(k.controller, k.p1);
    Running r(files.dir());
    try {
      r.game.loadSceneNow("Room");
      // Reached only if loading returned. An exception of another type isn't caught below and
      // fails the test as well.
      ADD_FAILURE() << "loaded";
    } catch (const host::LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("Room.json"), std::string::npos) << what;
      EXPECT_NE(what.find("'Hero'"), std::string::npos) << what;
      EXPECT_NE(what.find(k.where), std::string::npos) << what;
    }
  }
}

// The apex time is a divisor in the jump formula, so zero would give infinite or undefined speeds.
// The scene still loads; the trouble must show up when the game runs.
TEST(Authored, AZeroApexTimeIsReportedAndTheCharacterStaysPut) {
  OneScene files("", R"(, "timeToJumpApex": 0)");
  Running r(files.dir());
  r.game.loadSceneNow("Room");
  host::Log::setQuiet(true);
  r.game.runFrames(30, 1.0f / 60);
  host::Log::setQuiet(false);
  // One fault over 30 frames: the problem is reported once, not again on every frame.
  EXPECT_EQ(r.game.faultCount(), 1);
  EXPECT_TRUE(host::Log::contains("timeToJumpApex"));
  const host::Vec3 at = r.game.findByName("Hero")->position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
  // Half a second of normal gravity or a bad number in the position would move the hero off its
  // starting height of 1.
  EXPECT_NEAR(at.y, 1, 1e-4f);
}

TEST(DebugRays, EverySidewaysAndVerticalRayIsDrawnAsARedUnitLine) {
  OneScene files("", "");
  Running r(files.dir());
  r.game.loadSceneNow("Room");
  r.game.frame(1.0f / 60);
  Controller2D& c = *r.game.findFirst<Controller2D>();
  // Drawing is switched on only after the frame has run, and the list is cleared, so the shapes
  // counted come from the single Move below.
  host::DebugDraw::setEnabled(true);
  host::DebugDraw::clear();
  // Both parts of the step are non-zero, so the sideways and the vertical rays are both cast.
  c.Move({0.1f, -0.1f});
  int unitRed = 0;
  // Colour and length together pick out the rays; the small tolerance allows for rounding in the
  // end points.
  for (const host::DebugShape& s : host::DebugDraw::shapes())
    if (s.kind == host::DebugShape::Kind::Line && s.color == host::Color::red() &&
        std::abs(glm::length(s.b - s.a) - 1) < 1e-5f)
      ++unitRed;
  // The drawing state is static and outlives this game, so it is reset here for the tests that
  // follow in the same process.
  host::DebugDraw::setEnabled(false);
  host::DebugDraw::clear();
  EXPECT_EQ(unitRed, c.horizontalRayCount + c.verticalRayCount);
}

}  // namespace
