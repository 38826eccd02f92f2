#pragma once
// The game in a window: SDL events in, frames on real time, the renderer's picture out. Also
// the headless screenshot, made on an offscreen GL context.

#include <functional>
#include <iosfwd>
#include <string>

#include "app/options.h"

namespace engine {
class Application;
}

namespace app {

// Opens the window and runs frames until it is closed, the game asks to quit, `stop()` says so,
// or --seconds / --levels are reached (`done()` tells). Writes --screenshot of the last frame.
// Returns the exit code; a window that cannot be opened is a one-line error and 1.
int RunWindowLoop(engine::Application& app, const Options& options, const std::function<bool()>& stop,
                  const std::function<bool()>& done, std::ostream& out, std::ostream& err);

// Draws the application's current frame on an offscreen context and writes it to `path`.
// False (with a one-line message on err) when there is no GL or the file cannot be written.
bool WriteHeadlessScreenshot(engine::Application& app, const Options& options, const std::string& path,
                             std::ostream& err);

}  // namespace app
