#pragma once
// `pinball prefs list | get KEY | set KEY VALUE | delete KEY`: read and reset saved progress.

#include <iosfwd>

#include "app/options.h"

namespace app {

// Returns the process exit code.
int RunPrefsCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
