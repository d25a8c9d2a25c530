#pragma once
// The one way to build the game: the project, the host services asked for (host::Services) and
// the game's own services on top (the player's options). The program, the tests, the
// benchmarks and the fuzz targets all start here.

#include <memory>

#include "host/core/Project.h"
#include "host/setup/Services.h"

namespace host {
class Game;
}

/// A new game of the project with its services; no scene is loaded yet. Throws what a service
/// throws when it cannot start.
std::unique_ptr<host::Game> makeGame(host::Project project, const host::Services& services);
/// The same services for a game made without any (one held by value).
void addGameServices(host::Game& game, const host::Services& services);
