// Every shipped level plays to its outcome through the real game: won with a script of good
// taps, lost with none.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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

const std::vector<LevelCase> kCases = {
    LevelCase{"TutorialLevel0", 0, "TutorialLevel0.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"TutorialLevel0", 0, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level1", 1, "Level1.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level1", 1, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level2", 2, "Level2.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level2", 2, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level3", 3, "Level3.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level3", 3, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level4", 4, "Level4.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level4", 4, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level5", 5, "Level5.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level5", 5, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level6", 6, "Level6.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level6", 6, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level7", 7, "Level7.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level7", 7, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level8", 8, "Level8.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level8", 8, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level9", 9, "Level9.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level9", 9, "start_only.txt", "OhcLevelEvents.OnFail"}};

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  return info.param.level + (info.param.outcome == "OhcLevelEvents.OnSuccess" ? "_Won" : "_Lost");
});

// The level flow finds levels by the number at the end of their names: the build lists them
// numbered from 0 in build order, without gaps, and every one has its won and lost case above.
TEST(ShippedLevels, AreNumberedInBuildOrderAndEachIsPlayed) {
  std::ifstream in(std::string(PINBALL_ASSET_DIR) + "/build.json");
  const auto build = nlohmann::json::parse(in);
  const auto& scenes = build["scenes"];
  ASSERT_GE(scenes.size(), 9u) << "the start scene and at least eight levels";
  for (size_t i = 1; i < scenes.size(); ++i) {
    const std::string path = scenes[i];
    const std::string name = std::filesystem::path(path).stem().string();
    const size_t digits = name.find_last_not_of("0123456789") + 1;
    ASSERT_LT(digits, name.size()) << name << " has no number";
    EXPECT_EQ(std::stoi(name.substr(digits)), static_cast<int>(i) - 1) << name;
    EXPECT_EQ(name.rfind(i == 1 ? "TutorialLevel" : "Level", 0), 0u) << name;
    int won = 0, lost = 0;
    for (const LevelCase& c : kCases)
      if (c.level == name) (c.outcome == "OhcLevelEvents.OnSuccess" ? won : lost)++;
    EXPECT_EQ(won, 1) << name;
    EXPECT_EQ(lost, 1) << name;
  }
}

}  // namespace
