#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/window_loop.h"
#include "engine/core/application.h"
#include "tests/support/driver_allocations.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

using testing_support::IgnoreDriverAllocations;

SDL_Event QuitEvent() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}
SDL_Event CloseEvent() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  return e;
}

// Closing the window (the close button, the window manager, the last window gone) quits at
// once: no frame runs and nothing is drawn after it, not even the asked-for screenshot, and
// the exit code is 0. It needs a display (skipped without one: the game refuses to open a
// window on the offscreen driver).
TEST(WindowLoopCloseTest, ClosingTheWindowQuitsBeforeAnotherFrame) {
  for (const auto& [label, event] : {std::pair{"quit", QuitEvent()}, std::pair{"window close", CloseEvent()}}) {
    SCOPED_TRACE(label);
    [[maybe_unused]] IgnoreDriverAllocations ignore;
    Application app{testing_support::QuietOptions()};
    testing_support::UseCodeBuild(app, {"First"});
    app.Scenes().LoadScene(0);
    app::Options options;
    options.assets = PINBALL_ASSET_DIR;
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "window_loop_close_test.png";
    std::filesystem::remove(shot);
    options.screenshot = shot.string();
    int asks = 0;
    std::optional<int> framesAtClose;
    std::ostringstream out, err;
    const int code = app::RunWindowLoop(
        app, options,
        [&] {
          // Asked from the first frames on, while the window still opens on a thread of its
          // own: the close comes at the third ask once the loop has the window (and has said so).
          if (out.str().find("pinball: ") != std::string::npos && ++asks == 3) {
            SDL_Event e = event;
            SDL_PushEvent(&e);
            framesAtClose = app.GetTime().frameCount;
          }
          return false;
        },
        [&] { return app.GetTime().frameCount > 300; }, out, err);
    if (code != 0 && err.str().find("--headless") != std::string::npos) GTEST_SKIP() << err.str();
    EXPECT_EQ(code, 0) << err.str();
    ASSERT_TRUE(framesAtClose.has_value());
    EXPECT_EQ(app.GetTime().frameCount, *framesAtClose);
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_NE(out.str().find("pinball: no screenshot: the window was closed"), std::string::npos) << out.str();
  }
}

}  // namespace
