#pragma once
// The shipped game run in-process, as `skokan --headless` runs it: the real assets, an
// off-screen renderer, the loopback sound device, a settings store in a temporary folder, and
// an input script whose key lines drive the input service and whose click lines tap buttons.
#include <filesystem>
#include <memory>
#include <string>

#include "flow/GameSetup.h"
#include "flow/OptionsService.h"
#include "host/audio/Audio.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/physics/World3D.h"
#include "host/render/Renderer.h"
#include "host/render/TextLabel.h"
#include "host/store/SettingsStore.h"
#include "support/TempDir.h"

namespace menu_test {

class Session {
 public:
  /// With drawOnRequest the frames are not drawn (long runs that look at no picture). A
  /// settings file given is the store's (a later launch on the same file), else a fresh one.
  Session(int width, int height, bool drawOnRequest = false, std::filesystem::path settings = {}) {
    host::RendererOptions view{true, width, height};
    view.drawOnRequest = drawOnRequest;
    game = makeGame(host::Project::load(SKOKAN_ASSETS_DIR),
                    {.input = true,
                     .physics2D = true,
                     .physics3D = true,
                     .sound = true,
                     .settings = settings.empty() ? dir_ / "settings.json" : settings,
                     .renderer = view});
    input = &game->system<host::Input>();
    renderer = &game->system<host::Renderer>();
    store = &game->system<host::SettingsStore>();
    options = &game->system<OptionsService>();
  }
  ~Session() { game.reset(); }

  void start(const std::string& scene) { game->loadSceneNow(scene); }

  /// Plays an input script file from the tests' folder.
  void play(const std::string& scriptFile) {
    input->setScript(host::InputScript::load(std::filesystem::path(SKOKAN_TEST_DATA_DIR) / scriptFile));
  }

  /// Runs frames of 1/60 s (the script's click lines reach the buttons through the renderer).
  void run(int frames) {
    for (int i = 0; i < frames; ++i) game->frame(1.0f / 60.0f);
  }

  /// Runs until the named scene is active or the frame budget is spent.
  bool runUntilScene(const std::string& scene, int budget) {
    for (int i = 0; i < budget && game->activeSceneName() != scene; ++i) run(1);
    return game->activeSceneName() == scene;
  }

  /// Presses and releases the button on the named entity, as a click does, and runs a frame.
  void click(const std::string& name) {
    renderer->queueClick(name);
    run(1);
  }

  /// Presses a key (or gamepad button) for one frame, then releases it for one.
  void tap(int code) {
    input->press(code);
    run(1);
    input->release(code);
    run(1);
  }

  /// The text of the named entity's label ("<no label>" without one).
  std::string label(const std::string& name) const {
    auto* l = entity(name).findComponent<host::TextLabel>();
    return l ? l->text : "<no label>";
  }

  host::Entity& entity(const std::string& name) const {
    host::Entity* e = game->findByName(name);
    if (!e) throw std::runtime_error("no entity named '" + name + "'");
    return *e;
  }

  std::unique_ptr<host::Game> game;
  host::Input* input = nullptr;
  host::Renderer* renderer = nullptr;
  host::SettingsStore* store = nullptr;
  OptionsService* options = nullptr;

 private:
  testsupport::TempDir dir_{"session"};
};

}  // namespace menu_test
