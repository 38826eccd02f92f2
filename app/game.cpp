#include "app/game.h"

#include <filesystem>
#include <ostream>

namespace app {

std::string AssetFolder(const Options& options) {
  if (!options.assets.empty()) return options.assets;
  return PINBALL_ASSET_DIR;
}

int RunGame(const Options& options, std::ostream& out, std::ostream& err) {
  err << "pinball: the game loop is not wired yet\n";
  return 1;
}

int RunValidate(const Options& options, std::ostream& out, std::ostream& err) {
  err << "pinball: validate is not wired yet\n";
  return 1;
}

}  // namespace app
