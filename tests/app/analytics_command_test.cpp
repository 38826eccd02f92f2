// Level analytics through the real game: every outcome of a headless run is recorded once,
// and `pinball analytics` counts what the traces show.

#include "app/analytics_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game.h"
#include "app/options.h"
#include "engine/platform/prefs_store.h"
#include "services/analytics/sqlite_analytics_sdk.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace.h"

namespace {

// Plays seven headless games on one prefs file, tallies completes and fails from their traces, and
// checks that the analytics command prints the same tally from the records those games left. The
// traces are the independent source: CountOutcomes adds each one to the expected map, and the
// printed table is parsed back into a map of the same type so the two compare directly. The games
// must run first, because the command reads a records file whose path is derived from the prefs
// path. The other tests cover an empty history, an unreadable records file and wrong arguments.
struct Counts {
  int completes = 0, fails = 0;
  friend bool operator==(const Counts&, const Counts&) = default;
};

// Completes and fails per progression name, from a trace: an outcome belongs to the level
// the progress record names (FakeLevelIndex), which moves on with each OnLoadNext.
void CountOutcomes(const std::string& traceFile, int fakeLevelIndex, std::map<std::string, Counts>& counts) {
  // Starting at 5, the events OnSuccess, OnLoadNext, OnFail give Level-5 one complete and Level-6
  // one fail. The index is a copy, so the caller's value stays put, while counts adds up over
  // several traces.
  for (const nlohmann::json& line : testing_support::ReadTrace(traceFile)) {
    const std::string e = line["event"];
    if (e == "OhcLevelEvents.OnLoadNext") ++fakeLevelIndex;
    if (e == "OhcLevelEvents.OnSuccess") ++counts["Level-" + std::to_string(fakeLevelIndex)].completes;
    if (e == "OhcLevelEvents.OnFail") ++counts["Level-" + std::to_string(fakeLevelIndex)].fails;
  }
}

struct CommandResult {
  int code;
  std::string out, err;
};

CommandResult Analytics(std::vector<std::string> args) {
  // The command word goes in first because ParseOptions rejects --plot without it. A UsageError
  // thrown there is not caught here.
  args.insert(args.begin(), "analytics");
  std::ostringstream out, err;
  const int code = app::RunAnalyticsCommand(app::ParseOptions(args), out, err);
  return {code, out.str(), err.str()};
}

TEST(AnalyticsCommandTest, CountsMatchTheOutcomesOfHeadlessRuns) {
  struct Run {
    int level, fake;
    std::string script;  // empty: the bot plays two levels, the second under the next number
  };
  // Level-1 comes up three times and Level-2 twice, so totals must add up across runs. The last
  // run sets level index 0 but fake index 5, which shows which of the two the names follow.
  const std::vector<Run> runs = {{0, 0, "TutorialLevel0.win.txt"},
                                 {1, 1, "start_only.txt"},
                                 {1, 1, "start_only.txt"},
                                 {1, 1, "Level1.win.txt"},
                                 {2, 2, "start_only.txt"},
                                 {2, 2, "Level2.win.txt"},
                                 {0, 5, ""}};
  testing_support::TempDir dir;
  const std::string prefs = dir.File("p.sqlite");
  std::map<std::string, Counts> expected;
  int outcomes = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    // The runs share this prefs file, so the progress record is written anew before each one to
    // fix its starting level.
    engine::OpenSqlitePrefs(prefs)->SetString("LevelInfo", "{\"CurrentLevelIndex\":" + std::to_string(r.level) +
                                                               ",\"FakeLevelIndex\":" + std::to_string(r.fake) + "}");
    const std::string trace = dir.File("t" + std::to_string(i) + ".jsonl");
    std::ostringstream out, err;
    std::vector<std::string> args = {
        "--headless", "--seconds", "60",      "--levels", r.script.empty() ? "2" : "1", "--assets", PINBALL_ASSET_DIR,
        "--prefs",    prefs,       "--trace", trace};
    if (r.script.empty()) {
      args.push_back("--autoplay");
    } else {
      args.insert(args.end(), {"--input", std::string(PINBALL_TEST_FIXTURES) + "/levels/" + r.script});
    }
    ASSERT_EQ(app::RunGame(app::ParseOptions(args), out, err), 0) << err.str();
    CountOutcomes(trace, r.fake, expected);
  }
  for (const auto& [name, c] : expected) outcomes += c.completes + c.fails;
  // Guards against an empty comparison: without outcomes, the checks below could pass on nothing.
  ASSERT_GE(outcomes, static_cast<int>(runs.size()));

  int progressions = 0;
  for (const auto& record : ReadAnalyticsRecords(AnalyticsRecordsPathFor(prefs)))
    progressions += record.call == "progression";
  // An outcome recorded twice, or missed, makes this total differ from the sum over the traces.
  EXPECT_EQ(progressions, outcomes);

  const std::string chart = dir.File("chart.png");
  const CommandResult r = Analytics({"--prefs", prefs, "--plot", chart});
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("level", 0), 0u) << r.out;
  std::map<std::string, Counts> printed;
  std::vector<int> failsInOrder;
  // The header is already consumed, and the first line without the "Level-" prefix ends the table,
  // so closing messages are not parsed as rows.
  while (std::getline(lines, line) && line.rfind("Level-", 0) == 0) {
    std::istringstream cols(line);
    std::string name, rate;
    Counts c;
    cols >> name >> c.completes >> c.fails >> rate;
    printed[name] = c;
    failsInOrder.push_back(c.fails);
  }
  EXPECT_EQ(printed, expected) << r.out;
  // The map comparison above ignores row order, so order is checked apart. Fails of 3, 1, 1, 0
  // read backwards are ascending; ties are allowed.
  EXPECT_TRUE(std::is_sorted(failsInOrder.rbegin(), failsInOrder.rend())) << r.out;  // most failed first
  EXPECT_GT(std::filesystem::file_size(chart), 0u);
}

TEST(AnalyticsCommandTest, SaysSoWhenNothingIsRecordedAndWritesNoChart) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("fresh.sqlite"), chart = dir.File("chart.png");
  const CommandResult r = Analytics({"--prefs", prefs, "--plot", chart});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("no level outcome is recorded yet"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(chart));
  EXPECT_FALSE(std::filesystem::exists(AnalyticsRecordsPathFor(prefs)));  // reading creates nothing

  // Recorded calls without an outcome are not outcomes either.
  SqliteAnalyticsSdk(AnalyticsRecordsPathFor(prefs)).Initialize();
  EXPECT_NE(Analytics({"--prefs", prefs}).out.find("no level outcome is recorded yet"), std::string::npos);
}

TEST(AnalyticsCommandTest, ABrokenRecordFileOrAStrayArgumentIsAnError) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("p.sqlite");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // command opens the file.
  std::ofstream(AnalyticsRecordsPathFor(prefs)) << "scribbles";
  const CommandResult broken = Analytics({"--prefs", prefs});
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.err.find("not a SQLite database"), std::string::npos) << broken.err;
  // The parser lets this argument through and the command itself returns 2, whereas --plot without
  // a command already throws in ParseOptions.
  EXPECT_EQ(Analytics({"list"}).code, 2);
  EXPECT_THROW(app::ParseOptions({"--plot", "c.png"}), app::UsageError);
}

}  // namespace
