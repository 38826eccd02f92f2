#pragma once
// Running the game: sets up the engine for the build's assets and runs the main loop.

#include <iosfwd>

#include "app/options.h"

namespace app {

// Both return the process exit code.
int RunGame(const Options& options, std::ostream& out, std::ostream& err);
int RunValidate(const Options& options, std::ostream& out, std::ostream& err);

// The assets folder to use: --assets, else the one the game was built with.
std::string AssetFolder(const Options& options);

}  // namespace app
