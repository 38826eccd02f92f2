#pragma once
// `pinball balance [--runs N] [--seed S] [--levels NAME,...] [--plot FILE] [--jobs N]`: the bot
// plays every level of the build N times, each run a headless game of its own (the game's own
// executable with --headless --autoplay on one level, a seed derived from S, the level and the
// run, and a trace that tells when the level started and how it ended), as many at once as
// there are cores; then one row per level, most out of the 30-90 % win-rate band first.
// The same seed and build give the same table.

#include <iosfwd>
#include <string>

#include "app/options.h"

namespace app {

// The seed of run `run` of the level numbered `levelIndex`: the same for the same three
// numbers, whatever else is played alongside.
unsigned BalanceRunSeed(unsigned seed, int levelIndex, int run);

// `executable` is the game's own executable, started once per run. Returns the exit code:
// 0, 1 when a run or the chart failed, 2 for a level name the build does not have, 130 when
// interrupted.
int RunBalanceCommand(const Options& options, const std::string& executable, std::ostream& out, std::ostream& err);

}  // namespace app
