#pragma once
// Running the game: sets up the engine for the build's assets and runs the main loop.

#include <functional>
#include <iosfwd>

#include "app/options.h"

namespace engine {
class Application;
}

namespace app {

// Each returns the process exit code. `afterFrame`, when given, runs after every frame of a
// headless run (tests change files between frames with it).
int RunGame(const Options& options, std::ostream& out, std::ostream& err,
            const std::function<void(engine::Application&)>& afterFrame = {});
int RunValidate(const Options& options, std::ostream& out, std::ostream& err);
// Lists the example scenes (of the examples' build list), one name a line.
int RunExamples(const Options& options, std::ostream& out, std::ostream& err);

// The examples' own build list, relative to the assets folder; the level flow never sees it.
inline constexpr const char* kExamplesBuildFile = "examples/build.json";

// The assets folder to use: --assets, else the one the game was built with.
std::string AssetFolder(const Options& options);

}  // namespace app
