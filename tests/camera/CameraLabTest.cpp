// The camera test room: it loads clean, exactly one camera rig is on at a time, the C key and
// the on-screen button step through every rig, and each rig keeps the character in view while
// it runs, in landscape and in portrait, with no fault.

#include <gtest/gtest.h>

#include <memory>

#include "camera/CameraLabSwitch.h"
#include "flow/GameSetup.h"
#include "host/audio/Audio.h"
#include "host/audio/Listener.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"

namespace {

class CameraLab : public ::testing::Test {
 protected:
  std::unique_ptr<host::Game> game;
  host::Input* input = nullptr;
  host::Renderer* screen = nullptr;
  CameraLabSwitch* lab = nullptr;

  void open(int w, int h) {
    host::RendererOptions o;
    o.width = w;
    o.height = h;
    game = makeGame(host::Project::load(SKOKAN_ASSETS_DIR),
                    {.input = true, .physics2D = true, .sound = true, .renderer = o});
    input = &game->system<host::Input>();
    screen = &game->system<host::Renderer>();
    game->loadSceneNow("CameraLab");
    lab = &game->require<CameraLabSwitch>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->frame(1 / 60.0f);
  }
  std::vector<host::Camera*> drawing() const {
    std::vector<host::Camera*> on;
    for (auto* c : game->findAll<host::Camera>())
      if (c->enabled()) on.push_back(c);
    return on;
  }
  int listening() const {
    int n = 0;
    for (auto* l : game->findAll<host::Listener>()) n += l->enabled();
    return n;
  }
};

TEST_F(CameraLab, EveryRigTakesItsTurnAndFollowsTheCharacter) {
  for (auto [w, h] : {std::pair{960, 540}, std::pair{540, 960}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    open(w, h);
    host::Log::clear();
    frames(2);
    const int rigs = static_cast<int>(lab->rigs.size());
    ASSERT_GE(rigs, 8);
    host::Entity& hero = *game->findByTag("Player");
    for (int i = 0; i < rigs; ++i) {
      SCOPED_TRACE(lab->rigs[i]->name());
      EXPECT_EQ(lab->current, i);
      for (int j = 0; j < rigs; ++j) EXPECT_EQ(lab->rigs[j]->activeSelf(), i == j);
      // Run right for a second, then stand: the one camera that draws ends near the character.
      input->press(host::Key::Right);
      frames(60);
      input->release(host::Key::Right);
      frames(90);
      auto on = drawing();
      ASSERT_EQ(on.size(), 1u);
      EXPECT_EQ(listening(), 1);
      const host::Vec3 eye = on[0]->entity().position();
      if (lab->rigs[i]->name() != "KestiCamPosition" && lab->rigs[i]->name() != "Camera_25D") {
        EXPECT_NEAR(eye.x, hero.position().x, 3.0f);
      }
      host::Vec2 at;
      EXPECT_TRUE(screen->worldToScreen(*on[0], hero.position(), at));
      EXPECT_GT(at.x, 0);
      EXPECT_LT(at.x, w);
      EXPECT_GT(at.y, 0);
      EXPECT_LT(at.y, h);
      // Back to the start for the next rig, then switch: the key for even rigs, the button otherwise.
      hero.setPosition({-5, 1, 0});
      if (i % 2 == 0)
        input->press('c');
      else
        input->click("Next Camera");
      frames(1);
      input->release('c');
    }
    EXPECT_EQ(lab->current, 0);  // after the last comes the first
    EXPECT_EQ(game->faultCount(), 0);
    for (const auto& line : host::Log::lines()) EXPECT_NE(line.level, host::LogLevel::Error) << line.text;
  }
}

TEST_F(CameraLab, TurningTheScreenSwitchesTheOrientationRigsOnTheNextFrame) {
  open(960, 540);
  frames(1);
  auto pick = [&](const char* name) {
    while (lab->rigs[lab->current]->name() != name) lab->Next();
    frames(1);
  };
  pick("nr2");
  EXPECT_TRUE(game->findByName("Landscape Camera")->activeSelf());
  EXPECT_FALSE(game->findByName("Portrait Camera")->activeSelf());
  screen->setScreenSize(540, 960);
  frames(1);
  EXPECT_FALSE(game->findByName("Landscape Camera")->activeSelf());
  EXPECT_TRUE(game->findByName("Portrait Camera")->activeSelf());
  EXPECT_TRUE(game->findByName("nr2 Portrait Note")->activeSelf());

  pick("ResponsiveCamera");
  EXPECT_TRUE(game->findByName("Upright Camera")->findComponent<host::Camera>()->enabled());
  screen->setScreenSize(960, 540);
  frames(1);
  EXPECT_FALSE(game->findByName("Upright Camera")->findComponent<host::Camera>()->enabled());
  EXPECT_TRUE(game->findByName("Sideways Camera")->findComponent<host::Camera>()->enabled());
  EXPECT_TRUE(game->findByName("Sideways Camera")->findComponent<host::Listener>()->enabled());
  EXPECT_EQ(game->faultCount(), 0);
}

}  // namespace
