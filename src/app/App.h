#pragma once
// The skokan program: reads the command line, builds the game with its services, and runs it
// in a window or headless.

#include "app/Options.h"

namespace host {
class Game;
}

namespace app {

/// Runs the program; returns the exit status (0 clean, 2 bad arguments or unreadable data).
int run(int argc, char** argv);
/// Runs with parsed options.
int run(const Options& options);

}  // namespace app
