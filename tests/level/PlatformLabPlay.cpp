// The platform test room played in-process with platformlab.input: the hopper rides, falls
// with and breaks each platform, and every step is watched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "flow/GameSetup.h"
#include "host/audio/Audio.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/render/Renderer.h"
#include "host/store/SettingsStore.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"
#include "support/TempDir.h"

namespace {

struct Lab {
  explicit Lab(const char* script = "platformlab.input") {
    game = makeGame(host::Project::load(SKOKAN_ASSETS_DIR), {.input = true,
                                                             .physics2D = true,
                                                             .sound = true,
                                                             .settings = dir / "settings.json",
                                                             .renderer = host::RendererOptions{true, 320, 180}});
    input = &game->system<host::Input>();
    game->loadSceneNow("PlatformLab");
    input->setScript(host::InputScript::load(std::filesystem::path(SKOKAN_TEST_DATA_DIR) / script));
  }
  ~Lab() { game.reset(); }
  testsupport::TempDir dir{"platformlab"};
  std::unique_ptr<host::Game> game;
  host::Input* input = nullptr;
};

/// What happened to the hopper and the platforms over the run.
struct Watch {
  double stillTravel = 0;         // distance the hopper moved in frames with no key held
  std::set<std::string> parents;  // the platforms that carried it as their child
  float fallingPlankLowest = 1e9f;
  bool crumblingGone = false, piecesOut = false, vanishingGone = false;
  bool bridgeSeen = false;     // the bridge was there while the hopper crossed the pit
  float lowestOverPit = 1e9f;  // the hopper's lowest feet above the pit
};

TEST(PlatformLabPlay, TheHopperRidesFallsWithAndBreaksEveryPlatform) {
  Lab lab;
  host::Game& g = *lab.game;
  Watch w;
  host::Vec3 last = g.findByTag("Player")->position();
  for (int f = 1; f <= 3600; ++f) {
    g.frame(1.0f / 60.0f);
    host::Entity* hopper = g.findByTag("Player");
    ASSERT_NE(hopper, nullptr) << "frame " << f;
    const host::Vec3 p = hopper->position();
    const bool noKeys = lab.input->axisRaw("Horizontal") == 0 && !lab.input->button("Jump");
    if (noKeys && f > 200) w.stillTravel += glm::distance(p, last);
    last = p;
    if (host::Entity* carrier = hopper->parent())
      w.parents.insert((carrier->parent() ? carrier->parent()->name() : "") + "/" + carrier->name());
    if (host::Entity* plank = g.findByName("Falling"))
      w.fallingPlankLowest = std::min(w.fallingPlankLowest, plank->position().y);
    w.crumblingGone = w.crumblingGone || !g.findByName("Crumbling")->findChild("Plank");
    w.piecesOut = w.piecesOut || g.findByName("Broken Pieces")->activeSelf();
    w.vanishingGone = w.vanishingGone || !g.findByName("Vanishing");
    if (p.x > 44.35f && p.x < 47.65f) {  // wholly over the pit
      w.lowestOverPit = std::min(w.lowestOverPit, p.y - 0.4f);
      w.bridgeSeen = w.bridgeSeen || g.findByName("Bridge")->activeSelf();
    }
  }
  EXPECT_EQ(g.faultCount(), 0);
  EXPECT_GT(w.stillTravel, 15.0) << "carried while giving no input";
  const std::set<std::string> carriers = {"Shuttle/Plank", "Swing/Deck", "Sinking/Plank"};
  EXPECT_EQ(w.parents, carriers) << "carried as a child by the shuttle, the swing and the sinking plank";
  EXPECT_LT(w.fallingPlankLowest, 0.3f) << "the falling plank fell to the floor";
  EXPECT_TRUE(w.crumblingGone && w.piecesOut);
  EXPECT_TRUE(w.vanishingGone);
  EXPECT_TRUE(w.bridgeSeen);
  EXPECT_GT(w.lowestOverPit, -0.01f) << "walked over the pit on the bridge";
  // Past the bridge, it is gone again.
  EXPECT_FALSE(g.findByName("Bridge")->activeSelf());
  host::Entity* hopper = g.findByTag("Player");
  EXPECT_EQ(hopper->parent(), nullptr);
  EXPECT_EQ(hopper->findComponent<Player>()->healthB, 100);
}

// The falling plank carries its rider down: from the frame the hopper lands on it the hopper
// stands (it counts as ground every frame), and a jump pressed while it falls leaves from it.
TEST(PlatformLabPlay, TheFallingPlankKeepsItsRiderStandingAndJumpingOffIt) {
  for (const int after : {10, 30}) {
    SCOPED_TRACE("the jump pressed " + std::to_string(after) + " frames after landing");
    Lab lab;
    host::Game& g = *lab.game;
    lab.input->setScript({});
    g.runFrames(200, 1.0f / 60.0f);  // past the start sequence
    host::Entity& hopper = *g.findByTag("Player");
    host::Entity& plank = *g.findByName("Falling");
    const float plankTop = plank.position().y + 0.25f;
    hopper.setPosition({plank.position().x, plankTop + 1.5f, hopper.position().z});
    const auto& feet = hopper.findComponent<Controller2D>()->collisions;

    int landed = 0;
    float landedAt = 0, plankAtJump = 0, highest = -1e9f;
    for (int f = 201; f <= 320; ++f) {
      g.frame(1.0f / 60.0f);
      const float y = hopper.position().y - 0.4f;  // the hopper's feet
      if (!landed && feet.below) {
        landed = f;
        landedAt = y;
        const std::string keys = std::to_string(f + after) + " +Space\n" + std::to_string(f + after + 20) + " -Space\n";
        lab.input->setScript(host::InputScript::parse(keys, "jump"));
      }
      if (landed && f < landed + after) {
        EXPECT_TRUE(feet.below) << "standing on the falling plank " << f - landed << " frames after landing";
        EXPECT_NEAR(y, plank.position().y + 0.25f, 0.12f)
            << "on its top face (the plank falls on after the riders move), frame " << f - landed;
      }
      if (landed && f == landed + after) plankAtJump = plank.position().y + 0.25f;
      if (landed && f >= landed + after) highest = std::max(highest, y);
    }
    ASSERT_GT(landed, 0) << "landed on the plank";
    EXPECT_LT(plankAtJump, landedAt - 0.1f) << "the plank was falling when the jump was pressed";
    EXPECT_GT(highest, plankAtJump + 2.5f) << "a full jump off the falling plank";
    EXPECT_EQ(g.faultCount(), 0);
  }
}

}  // namespace
