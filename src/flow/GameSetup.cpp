#include "flow/GameSetup.h"

#include "flow/OptionsService.h"
#include "host/core/Game.h"

std::unique_ptr<host::Game> makeGame(host::Project project, const host::Services& services) {
  auto game = std::make_unique<host::Game>(std::move(project));
  addGameServices(*game, services);
  return game;
}

void addGameServices(host::Game& game, const host::Services& services) {
  host::addServices(game, services);
  // Last: it hands the stored volumes and bindings to the sound and input services.
  game.addSystem(std::make_unique<OptionsService>(game));
}
