// The game executable: plays the levels of the build, in a window or headless, and offers
// the designer's tools (prefs, validate, analytics, balance, examples); --scene plays one example scene.

#include <filesystem>
#include <iostream>

#include "app/analytics_command.h"
#include "app/balance_command.h"
#include "app/game.h"
#include "app/options.h"
#include "app/prefs_command.h"

int main(int argc, char** argv) {
  try {
    const app::Options options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.command) {
      case app::Command::Help:
        std::cout << app::UsageText();
        return 0;
      case app::Command::Prefs:
        return app::RunPrefsCommand(options, std::cout, std::cerr);
      case app::Command::Validate:
        return app::RunValidate(options, std::cout, std::cerr);
      case app::Command::Analytics:
        return app::RunAnalyticsCommand(options, std::cout, std::cerr);
      case app::Command::Balance: {
        // The runs start this same executable.
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return app::RunBalanceCommand(options, ec ? std::string(argv[0]) : self.string(), std::cout, std::cerr);
      }
      case app::Command::Examples:
        return app::RunExamples(options, std::cout, std::cerr);
      case app::Command::Play:
        return app::RunGame(options, std::cout, std::cerr);
    }
  } catch (const app::UsageError& e) {
    std::cerr << "pinball: " << e.what() << '\n';
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "pinball: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
