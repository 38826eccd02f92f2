#pragma once
// `pinball analytics [--prefs FILE] [--plot FILE]`: how often each level was completed and
// failed, from the analytics calls the game recorded beside the preference store.

#include <iosfwd>

#include "app/options.h"

namespace app {

// Returns the process exit code.
int RunAnalyticsCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
