#pragma once
// The command line of the game executable.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

enum class Command { Play, Prefs, Validate, Analytics, Examples, Balance, Help };

struct Options {
  Command command = Command::Play;
  bool headless = false;
  std::optional<double> seconds;  // headless: run this much game time
  std::optional<int> levels;      // end after this many level outcomes
  std::string assets;             // the assets folder (holds build.json)
  std::string scene;              // play this example scene (of examples/build.json) instead of the levels
  std::string prefs;              // the preference store file
  unsigned seed = 0;
  std::string trace;   // JSON lines of every bus publication
  std::string input;   // a script of taps
  std::string record;  // write the session's input as such a script
  bool watch = false;  // reload the current level when one of its files changes
  std::string screenshot;
  std::string plot;                     // analytics and balance: a bar-chart PNG of the level outcomes
  int runs = 10;                        // balance: bot runs per level
  std::optional<int> jobs;              // balance: runs at once (default: one per core)
  std::vector<std::string> levelNames;  // balance: the levels to play (default: every level)
  bool autoplay = false;
  bool gizmos = false;  // start in developer mode, drawing every debug drawer's gizmos
  int width = 540;
  int height = 960;
  // Multisampling of the picture (0, 2 or 4 samples); unset: 4 where a GPU draws, none on a
  // software renderer (llvmpipe, softpipe, swrast), where it costs a core.
  std::optional<int> msaa;
  // End once the first frame is on screen (headless: once a window would show it): launch timing.
  bool exitAfterFirstFrame = false;
  std::vector<std::string> args;  // the sub-command's own words (prefs get KEY ...)
};

// A bad command line; the message is one line for the player.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Options ParseOptions(const std::vector<std::string>& argv);
std::string UsageText();

}  // namespace app
