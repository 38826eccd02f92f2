// Every shipped level plays to its outcome through the real game: won with a script of good
// taps, lost with none.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "engine/platform/prefs_store.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace.h"

namespace {

struct LevelCase {
  std::string level;
  int number;
  std::string script;
  std::string outcome;  // the outcome event the trace must show first
};

// One level of the build played headless for 40 s from a fresh progress file, with no outcome
// limit: whatever happens on the table after the outcome is in the trace too.
struct PlayedLevel {
  int exitCode = -1;
  std::string out, err;
  std::vector<nlohmann::json> trace;
};

PlayedLevel Play(int number, const std::string& script) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite"), trace = dir.File("trace.jsonl");
  engine::OpenSqlitePrefs(prefs)->SetString(
      "LevelInfo", "{\"CurrentLevelIndex\":" + std::to_string(number) + ",\"FakeLevelIndex\":0}");
  std::ostringstream out, err;
  const app::Options o =
      app::ParseOptions({"--headless", "--seconds", "40", "--assets", PINBALL_ASSET_DIR, "--prefs", prefs, "--trace",
                         trace, "--input", std::string(PINBALL_TEST_FIXTURES) + "/levels/" + script});
  PlayedLevel played;
  played.exitCode = app::RunGame(o, out, err);
  played.out = out.str();
  played.err = err.str();
  played.trace = testing_support::ReadTrace(trace);
  return played;
}

bool IsOutcome(const std::string& event) {
  return event == "OhcLevelEvents.OnSuccess" || event == "OhcLevelEvents.OnFail";
}

class ShippedLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ShippedLevelTest, PlaysToItsOutcome) {
  const LevelCase& c = GetParam();
  const PlayedLevel played = Play(c.number, c.script);
  ASSERT_EQ(played.exitCode, 0) << played.err;
  std::vector<std::string> outcomes;
  for (const nlohmann::json& line : played.trace)
    if (IsOutcome(line["event"])) outcomes.push_back(line["event"]);
  ASSERT_FALSE(outcomes.empty()) << played.out;
  EXPECT_EQ(outcomes.front(), c.outcome) << played.out;
  for (const std::string& later : outcomes) EXPECT_EQ(later, c.outcome) << "a decided level changed its outcome";
  EXPECT_NE(played.out.find("level " + c.level + ":"), std::string::npos) << played.out;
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
    LevelCase{"Level9", 9, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level10", 10, "Level10.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level10", 10, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level11", 11, "Level11.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level11", 11, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level12", 12, "Level12.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level12", 12, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level13", 13, "Level13.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level13", 13, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level14", 14, "Level14.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level14", 14, "start_only.txt", "OhcLevelEvents.OnFail"},
    LevelCase{"Level15", 15, "Level15.win.txt", "OhcLevelEvents.OnSuccess"},
    LevelCase{"Level15", 15, "start_only.txt", "OhcLevelEvents.OnFail"}};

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

// The character level stays won for the rest of the run: balls that drain after the win land on
// the gate that closes over the killer target, and a character already falling when the last
// stone breaks gets up and cheers instead of failing the won level.
struct StaysWonCase {
  std::string script;
  bool characterHitFirst;  // a ball drops past the killer target before the last stone breaks
};

class CharacterLevelTest : public ::testing::TestWithParam<StaysWonCase> {};

TEST_P(CharacterLevelTest, StaysWonForTheRestOfTheRun) {
  const StaysWonCase& c = GetParam();
  // The run goes on for 15 s after the script's last tap.
  const PlayedLevel played = Play(12, c.script);
  ASSERT_EQ(played.exitCode, 0) << played.err;

  int successes = 0, fails = 0, destroyedBeforeWin = 0;
  for (const nlohmann::json& line : played.trace) {
    const std::string e = line["event"];
    if (e == "OhcLevelEvents.OnSuccess") ++successes;
    if (e == "OhcLevelEvents.OnFail") ++fails;
    if (e == "OnBallDestroyed" && successes == 0) ++destroyedBeforeWin;
  }
  EXPECT_EQ(successes, 1) << played.out;
  EXPECT_EQ(fails, 0) << played.out;
  if (c.characterHitFirst) {
    EXPECT_GT(destroyedBeforeWin, 0) << "the script no longer drops a ball before the win";
  }
}

INSTANTIATE_TEST_SUITE_P(Level12, CharacterLevelTest,
                         ::testing::Values(StaysWonCase{"Level12.win.txt", false},
                                           StaysWonCase{"Level12.late_win.txt", true}),
                         [](const auto& info) { return info.param.characterHitFirst ? "HitFirst" : "Clean"; });

}  // namespace
