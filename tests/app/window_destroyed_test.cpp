// A window that another X client destroys (a window manager's kill) ends the game as a quit:
// progress saved, exit code 0, where Xlib's default error handler would end the process with 1.
// It needs an X display (skipped without one) and x_destroy_window, which is built where Xlib is.

#ifdef X_DESTROY_WINDOW

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "engine/platform/prefs_store.h"
#include "tests/support/driver_allocations.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

// x_destroy_window, started for this process: it destroys our window once it has shown.
class WindowKiller {
 public:
  explicit WindowKiller(int delayMs) {
    const std::string pid = std::to_string(getpid()), delay = std::to_string(delayMs);
    std::vector<char*> args{const_cast<char*>(X_DESTROY_WINDOW), const_cast<char*>(pid.c_str()),
                            const_cast<char*>(delay.c_str()), nullptr};
    if (posix_spawn(&pid_, X_DESTROY_WINDOW, nullptr, nullptr, args.data(), environ) != 0) pid_ = 0;
  }
  ~WindowKiller() { Wait(); }
  // Whether it destroyed the window (it waits for it to end).
  bool Wait() {
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
      destroyed_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      pid_ = 0;
    }
    return destroyed_;
  }

 private:
  pid_t pid_ = 0;
  bool destroyed_ = false;
};

TEST(WindowDestroyedTest, AWindowDestroyedByAnotherClientIsAQuitThatSavesProgress) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  [[maybe_unused]] testing_support::IgnoreDriverAllocations ignore;
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite");
  std::ostringstream out, err;
  WindowKiller killer(300);  // the game plays on a moment first
  const int code =
      app::RunGame(app::ParseOptions({"--seconds", "30", "--prefs", prefs, "--assets", PINBALL_ASSET_DIR}), out, err);
  const bool destroyed = killer.Wait();
  if (code != 0 && err.str().find("--headless") != std::string::npos) GTEST_SKIP() << err.str();
  ASSERT_TRUE(destroyed) << "the game's window was never destroyed\n" << out.str() << err.str();
  EXPECT_EQ(code, 0) << err.str();
  // It ended with the window, long before its 30 seconds, and saved the progress on the way out.
  const std::string text = out.str();
  const auto ran = text.find("pinball: ran ");
  ASSERT_NE(ran, std::string::npos) << text;
  EXPECT_LT(std::stod(text.substr(text.find('(', ran) + 1)), 20.0) << text;
  EXPECT_EQ(engine::OpenSqlitePrefs(prefs)->GetString("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
}

}  // namespace

#endif
