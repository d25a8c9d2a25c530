#pragma once
// A small menu built in code: the run counters, a settings store in a temporary folder, an
// off-screen renderer of a chosen size, and a MenuScript with every panel, label, field and
// button it refers to.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "flow/GameSetup.h"
#include "flow/ManagerNummers.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/render/Button.h"
#include "host/render/Renderer.h"
#include "host/render/TextField.h"
#include "host/render/TextLabel.h"
#include "host/store/SettingsStore.h"
#include "menu/MenuScript.h"
#include "support/TempDir.h"

namespace menu_test {

/// A throwaway folder with a project file and one empty scene to build in.
class TempDir : public testsupport::TempAssetsDir {
 public:
  TempDir() : TempAssetsDir("menu") {
    write("project.json", R"({"format": 1, "buildOrder": ["Menu", "Level01", "Level02"]})");
    for (const char* s : {"Menu", "Level01", "Level02"}) scene(s, "[]");
  }
  const std::filesystem::path& path() const { return dir(); }
};

struct Menu {
  TempDir dir;
  std::unique_ptr<host::Game> game;
  host::SettingsStore* store = nullptr;
  host::Renderer* renderer = nullptr;
  ManagerNummers* counters = nullptr;
  MenuScript* menu = nullptr;

  /// Builds the menu on a screen of width x height pixels. `prepare` may write to the store
  /// before the menu's on-create reads it.
  template <class Prepare>
  Menu(int width, int height, Prepare&& prepare, bool withNameFields = true) {
    game = makeGame(host::Project::load(dir.path()),
                    {.settings = dir.path() / "settings.json", .renderer = host::RendererOptions{true, width, height}});
    store = &game->system<host::SettingsStore>();
    renderer = &game->system<host::Renderer>();
    game->loadSceneNow("Menu");
    prepare(*store);

    host::Entity& run = game->createEntity("Counters");
    counters = &run.addComponent<ManagerNummers>();

    host::Entity& root = game->createEntity("MenuRoot");
    root.setActive(false);  // wire everything first, then bring the menu to life
    menu = &root.addComponent<MenuScript>();
    menu->h = "Hopper";
    menu->cam = &game->createEntity("Camera");
    menu->PortraitObject = &game->createEntity("Portrait");
    menu->LandscapeObject = &game->createEntity("Landscape");
    for (auto* slot : {&menu->AcLevels, &menu->AcLevelsB, &menu->LoadingScene, &menu->LoadingSceneB,
                       &menu->OptionsScene, &menu->OptionsSceneB, &menu->HightScoreScene, &menu->HightScoreSceneB,
                       &menu->AudioManager, &menu->AudioLevels})
      *slot = &panel();
    for (auto* slot :
         {&menu->NameScene11,   &menu->NameScene22,   &menu->NameScene33,   &menu->NameScene44,   &menu->NameScene55,
          &menu->NameScene66,   &menu->NameScene11B,  &menu->NameScene22B,  &menu->NameScene33B,  &menu->NameScene44B,
          &menu->NameScene55B,  &menu->NameScene66B,  &menu->StartScene11,  &menu->StartScene22,  &menu->StartScene33,
          &menu->StartScene44,  &menu->StartScene55,  &menu->StartScene66,  &menu->StartScene11B, &menu->StartScene22B,
          &menu->StartScene33B, &menu->StartScene44B, &menu->StartScene55B, &menu->StartScene66B})
      *slot = &panel(false);
    if (withNameFields)
      for (auto* slot : {&menu->Name1, &menu->Name2, &menu->Name3, &menu->Name4, &menu->Name5, &menu->Name6})
        *slot = &game->createEntity("Name").addComponent<host::TextField>();
    menu->Hscore = &game->createEntity("HighScoreLabel").addComponent<host::TextLabel>();
    menu->HplayerName = &game->createEntity("HighScoreNameLabel").addComponent<host::TextLabel>();
    for (int i = 0; i < 6; ++i) {
      menu->levelButtons.push_back(&game->createEntity("Level").addComponent<host::Button>());
      menu->levelButtonsB.push_back(&game->createEntity("LevelB").addComponent<host::Button>());
    }
    root.setActive(true);
  }
  Menu(int width, int height) : Menu(width, height, [](host::SettingsStore&) {}) {}

  host::Entity& panel(bool active = true) {
    host::Entity& e = game->createEntity("Panel");
    e.setActive(active);
    return e;
  }
  void tick() { game->frame(game->time().fixedStep); }
};

}  // namespace menu_test
