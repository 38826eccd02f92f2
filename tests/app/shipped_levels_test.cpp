// Every shipped level plays to its outcome through the real game: won with a script of good
// taps, lost with none.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "app/options.h"
#include "engine/platform/prefs_store.h"
#include "tests/support/temp_dir.h"

namespace {

struct LevelCase {
  std::string level;
  int number;
  std::string script;
  std::string outcome;  // the outcome event the trace must show first
};

std::string FirstOutcome(const std::string& traceFile) {
  std::ifstream in(traceFile);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    const std::string e = j["event"];
    if (e == "OhcLevelEvents.OnSuccess" || e == "OhcLevelEvents.OnFail") return e;
  }
  return "none";
}

class ShippedLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ShippedLevelTest, PlaysToItsOutcome) {
  const LevelCase& c = GetParam();
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite"), trace = dir.File("trace.jsonl");
  engine::OpenSqlitePrefs(prefs)->SetString(
      "LevelInfo", "{\"CurrentLevelIndex\":" + std::to_string(c.number) + ",\"FakeLevelIndex\":0}");
  std::ostringstream out, err;
  const app::Options o = app::ParseOptions({"--headless", "--seconds", "40", "--levels", "1", "--assets",
                                            PINBALL_ASSET_DIR, "--prefs", prefs, "--trace", trace, "--input",
                                            std::string(PINBALL_TEST_FIXTURES) + "/levels/" + c.script});
  ASSERT_EQ(app::RunGame(o, out, err), 0) << err.str();
  EXPECT_EQ(FirstOutcome(trace), c.outcome) << out.str();
  EXPECT_NE(out.str().find("level " + c.level + ":"), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ShippedLevelTest,
    ::testing::Values(LevelCase{"TutorialLevel0", 0, "TutorialLevel0.win.txt", "OhcLevelEvents.OnSuccess"},
                      LevelCase{"TutorialLevel0", 0, "start_only.txt", "OhcLevelEvents.OnFail"},
                      LevelCase{"Level1", 1, "Level1.win.txt", "OhcLevelEvents.OnSuccess"},
                      LevelCase{"Level1", 1, "start_only.txt", "OhcLevelEvents.OnFail"},
                      LevelCase{"Level2", 2, "Level2.win.txt", "OhcLevelEvents.OnSuccess"},
                      LevelCase{"Level2", 2, "start_only.txt", "OhcLevelEvents.OnFail"}),
    [](const auto& info) {
      return info.param.level + (info.param.outcome == "OhcLevelEvents.OnSuccess" ? "_Won" : "_Lost");
    });

}  // namespace
