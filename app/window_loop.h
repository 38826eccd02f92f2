#pragma once
// The game in a window: SDL events in, frames on real time, the renderer's picture out. Also
// the headless screenshot, made on an offscreen GL context.

#include <filesystem>
#include <functional>
#include <future>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/options.h"

namespace engine {
class Application;
class GlWindow;
class Renderer;
}  // namespace engine

namespace app {

// The window and its renderer.
struct Screen {
  std::unique_ptr<engine::GlWindow> window;
  std::unique_ptr<engine::Renderer> renderer;
  Screen() = default;
  Screen(Screen&&) = default;
  Screen& operator=(Screen&&) = default;
  ~Screen();
};

// The folder of the linked shader programs kept between runs (engine::ProgramCache), beside the
// preference store: "prefs.sqlite" keeps them in "prefs.programs".
std::filesystem::path ProgramCacheFolderFor(const std::string& prefsPath);

// Opens the window and makes its renderer on a worker thread, which releases the GL context
// for the thread that takes the screen: the slow part of a launch (the GL driver's start, the
// shaders) runs while the game sets itself up and plays its first frames. The future throws
// engine::RenderError when there is no window or no GL.
std::future<Screen> OpenScreenAsync(const Options& options);

// Runs frames until the window is closed, the game asks to quit, `stop()` says so, or
// --seconds / --levels are reached (`done()` tells). The window is `screen`'s, or opened here;
// the first frames run while it opens, and nothing is shown before the first picture
// (FirstPicture). Writes --screenshot of the last frame. Returns the exit code; a window that
// cannot be opened is a one-line error and 1.
int RunWindowLoop(engine::Application& app, const Options& options, const std::function<bool()>& stop,
                  const std::function<bool()>& done, std::ostream& out, std::ostream& err,
                  std::future<Screen> screen = {});

// Draws the application's current frame on an offscreen context and writes it to `path`.
// False (with a one-line message on err) when there is no GL or the file cannot be written.
bool WriteHeadlessScreenshot(engine::Application& app, const Options& options, const std::string& path,
                             std::ostream& err);

}  // namespace app
