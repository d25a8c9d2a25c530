// The platform test room played in-process with platformlab.input: the hopper rides, falls
// with and breaks each platform, and every step is watched.
#include "host/audio/Audio.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/render/Renderer.h"
#include "host/store/SettingsStore.h"
#include "movement/Player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace {

struct Lab {
  Lab() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("skokan-platformlab-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    game = std::make_unique<host::Game>(host::Project::load(SKOKAN_ASSETS_DIR));
    input = &game->addSystem(std::make_unique<host::Input>(game->project()));
    game->addSystem(std::make_unique<host::World2D>(game->project()));
    game->addSystem(std::make_unique<host::Renderer>(game->project(), host::RendererOptions{true, 320, 180}));
    game->addSystem(std::make_unique<host::SettingsStore>(dir / "settings.json"));
    host::Audio::Config sound;
    sound.sounds = game->project().assets / "sounds";
    game->addSystem(std::make_unique<host::Audio>(sound));
    game->loadSceneNow("PlatformLab");
    input->setScript(host::InputScript::load(std::filesystem::path(SKOKAN_TEST_DATA_DIR) / "platformlab.input"));
  }
  ~Lab() {
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::unique_ptr<host::Game> game;
  host::Input* input = nullptr;
};

TEST(PlatformLabPlay, TheHopperRidesFallsWithAndBreaksEveryPlatform) {
  Lab lab;
  const bool trace = std::getenv("PLATFORMLAB_TRACE") != nullptr;
  for (int f = 1; f <= 3600; ++f) {
    lab.game->frame(1.0f / 60.0f);
    host::Entity* hopper = lab.game->findByTag("Player");
    if (trace && hopper && f % 5 == 0) {
      const host::Vec3 p = hopper->position();
      host::Entity* deck = lab.game->findByName(std::getenv("PLATFORMLAB_TRACE"));
      std::printf("%d %.3f %.3f %s deck %.2f\n", f, p.x, p.y, hopper->parent() ? hopper->parent()->name().c_str() : "-",
                  deck ? deck->position().x : 0.0f);
    }
  }
  EXPECT_EQ(lab.game->faultCount(), 0);
}

}  // namespace
