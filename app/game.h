#pragma once
// Running the game: sets up the engine for the build's assets and runs the main loop.

#include <iosfwd>

#include "app/options.h"

namespace app {

// Each returns the process exit code.
int RunGame(const Options& options, std::ostream& out, std::ostream& err);
int RunValidate(const Options& options, std::ostream& out, std::ostream& err);
// Lists the example scenes (of the examples' build list), one name a line.
int RunExamples(const Options& options, std::ostream& out, std::ostream& err);

// The examples' own build list, relative to the assets folder; the level flow never sees it.
inline constexpr const char* kExamplesBuildFile = "examples/build.json";

// The assets folder to use: --assets, else the one the game was built with.
std::string AssetFolder(const Options& options);

}  // namespace app
