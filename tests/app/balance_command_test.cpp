// `pinball balance`: the numbers of its table and the bot's runs through the game's own
// executable.

#include "app/balance_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/balance_report.h"
#include "app/options.h"
#include "tests/support/temp_dir.h"

namespace {

using app::BalanceRow;
using app::BalanceRun;
using Outcome = BalanceRun::Outcome;

// The expected values follow from linear interpolation at position p * (n - 1) of the sorted
// values. For 1 to 10 and p = 0.9 that is 8.1, a tenth of the way from 9 to 10, hence 9.1; with
// eleven values it is exactly 9, hence 10.0. An empty input has no quantile.
TEST(BalanceReportTest, QuantilesInterpolateBetweenNeighbours) {
  struct Case {
    std::vector<double> values;
    double p;
    std::optional<double> expected;
  };
  const std::vector<Case> cases = {
      {{}, 0.5, std::nullopt},
      {{7.0}, 0.9, 7.0},
      {{4.0, 1.0, 3.0, 2.0}, 0.5, 2.5},  // unsorted input, even count
      {{5.0, 1.0, 3.0}, 0.5, 3.0},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.9, 10.0},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9.1},
      {{2.0, 8.0}, 1.0, 8.0},
  };
  for (const Case& c : cases) {
    const auto q = app::Quantile(c.values, c.p);
    // This has to stop the test on a mismatch: past it, a set q means that c.expected is set too
    // and may be dereferenced.
    ASSERT_EQ(q.has_value(), c.expected.has_value());
    if (q) {
      EXPECT_NEAR(*q, *c.expected, 1e-9) << c.p;
    }
  }
}

// Win rate and taps are taken over all four runs: 2 / 4 = 0.5 and (8 + 4 + 30 + 6) / 4 = 12. The
// times use 10, 20 and 30 s alone, so the median is 20 and p90 sits at position 1.8, which gives
// 20 + 0.8 * 10 = 28.
TEST(BalanceReportTest, SummaryCountsOutcomesAndTimesOnlyTheDecidedRuns) {
  const BalanceRow row = app::SummarizeLevel(
      "Level3",
      {{Outcome::Won, 10.0, 8}, {Outcome::Lost, 20.0, 4}, {Outcome::Undecided, 280.0, 30}, {Outcome::Won, 30.0, 6}});
  EXPECT_EQ(row.runs, 4);
  EXPECT_EQ(row.wins, 2);
  EXPECT_EQ(row.losses, 1);
  EXPECT_EQ(row.undecided, 1);
  EXPECT_DOUBLE_EQ(row.WinRate(), 0.5);
  EXPECT_DOUBLE_EQ(*row.medianSeconds, 20.0);  // the undecided run's 280 s is no time to an outcome
  EXPECT_DOUBLE_EQ(*row.p90Seconds, 28.0);
  EXPECT_DOUBLE_EQ(row.tapsPerRun, 12.0);

  const BalanceRow open = app::SummarizeLevel("Level4", {{Outcome::Undecided, 300.0, 2}});
  // No decided run means no time at all, so the median is empty rather than 0, while the win rate
  // is a real 0 out of 1.
  EXPECT_FALSE(open.medianSeconds);
  EXPECT_DOUBLE_EQ(open.WinRate(), 0.0);
}

BalanceRow Rated(const std::string& level, int wins, int runs) {
  BalanceRow r;
  r.level = level;
  r.runs = runs;
  r.wins = wins;
  return r;
}

TEST(BalanceReportTest, MostOutOfBandFirstThenBuildOrder) {
  // The win rates are 50, 100, 30, 15, 90 and 95 %. OutOfBand is the distance in percentage points
  // to the nearer edge of the band from 30 to 90, edges included: 100 gives 10 and 15 gives 15.
  std::vector<BalanceRow> rows = {Rated("Level1", 10, 20), Rated("Level2", 20, 20), Rated("Level3", 6, 20),
                                  Rated("Level4", 3, 20),  Rated("Level5", 18, 20), Rated("Level6", 19, 20)};
  EXPECT_DOUBLE_EQ(rows[0].OutOfBand(), 0.0);
  EXPECT_DOUBLE_EQ(rows[1].OutOfBand(), 10.0);
  EXPECT_DOUBLE_EQ(rows[2].OutOfBand(), 0.0);  // 30 % is inside
  EXPECT_DOUBLE_EQ(rows[3].OutOfBand(), 15.0);
  EXPECT_DOUBLE_EQ(rows[4].OutOfBand(), 0.0);  // so is 90 %
  EXPECT_NEAR(rows[5].OutOfBand(), 5.0, 1e-9);
  app::SortMostOutOfBandFirst(rows);
  std::vector<std::string> order;
  for (const auto& r : rows) order.push_back(r.level);
  // Level1, Level3 and Level5 tie at 0 and must keep the order they came in, so the sort has to be
  // stable.
  EXPECT_EQ(order, (std::vector<std::string>{"Level4", "Level2", "Level6", "Level1", "Level3", "Level5"}));

  std::ostringstream table;
  app::WriteBalanceTable(rows, table);
  std::istringstream lines(table.str());
  std::string header, first, second;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(header.rfind("level", 0), 0u) << header;
  // After sorting, the first row is Level4 with 3 wins in 20, and the second is Level2, 10 points
  // over the upper edge.
  EXPECT_NE(first.find("15 %"), std::string::npos) << first;
  EXPECT_NE(first.find("15 below"), std::string::npos) << first;
  EXPECT_NE(second.find("10 above"), std::string::npos) << second;
}

TEST(BalanceSeedTest, EachRunOfEachLevelHasASeedOfItsOwn) {
  std::set<unsigned> seeds;
  for (int level = 0; level < 16; ++level)
    for (int run = 0; run < 20; ++run) seeds.insert(app::BalanceRunSeed(7, level, run));
  // A set drops duplicates, so 320 entries prove that no two level and run pairs share a seed. The
  // checks after it pin that a seed is repeatable and depends on the base seed.
  EXPECT_EQ(seeds.size(), 16u * 20u);
  EXPECT_EQ(app::BalanceRunSeed(7, 3, 4), app::BalanceRunSeed(7, 3, 4));
  EXPECT_NE(app::BalanceRunSeed(7, 3, 4), app::BalanceRunSeed(8, 3, 4));
}

struct BalanceResult {
  int code;
  std::string out, err;
};

BalanceResult Balance(const std::vector<std::string>& args) {
  std::vector<std::string> all{"balance", "--assets", PINBALL_ASSET_DIR};
  all.insert(all.end(), args.begin(), args.end());
  std::ostringstream out, err;
  // The executable's path is an argument of its own, which lets another test pass one that cannot
  // be started.
  const int code = app::RunBalanceCommand(app::ParseOptions(all), PINBALL_EXECUTABLE, out, err);
  return {code, out.str(), err.str()};
}

// The table without the chart line.
std::string TableOf(const std::string& out) {
  // Only a run with --plot prints the chart line, so it is dropped before tables of runs with and
  // without a chart are compared.
  std::istringstream in(out);
  std::string table;
  for (std::string line; std::getline(in, line);)
    if (line.find("chart written") == std::string::npos) table += line + '\n';
  return table;
}

// The row of `level`, its fields one space apart (the columns widen with the longest name).
std::string RowOf(const std::string& out, const std::string& level) {
  std::istringstream in(out);
  // The space after the name keeps Level1 from matching the row of Level10. A level without a row
  // gives an empty string.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(level + " ", 0) == 0) {
      std::istringstream fields(line);
      std::string row;
      for (std::string field; fields >> field;) row += (row.empty() ? "" : " ") + field;
      return row;
    }
  return "";
}

TEST(BalanceCommandTest, TheSameSeedGivesTheSameTableAndEachLevelItsOwnRuns) {
  testing_support::TempDir dir;
  const std::string chart = dir.File("balance.png");
  const BalanceResult first = Balance({"--runs", "3", "--seed", "11", "--levels", "Level1,Level10", "--plot", chart});
  ASSERT_EQ(first.code, 0) << first.err;
  // Same seed, but the levels are swapped and one job is used, so neither the order of names nor
  // parallel play may change the table.
  const BalanceResult again = Balance({"--runs", "3", "--seed", "11", "--levels", "Level10,Level1", "--jobs", "1"});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(TableOf(first.out), TableOf(again.out)) << "named in another order and run one at a time";
  // Progress goes to err, not into the table: two levels of three runs make 6.
  EXPECT_NE(first.err.find("6/6 runs"), std::string::npos) << first.err;

  const std::string row = RowOf(first.out, "Level1");
  ASSERT_FALSE(row.empty()) << first.out;
  EXPECT_FALSE(RowOf(first.out, "Level10").empty()) << first.out;
  EXPECT_TRUE(RowOf(first.out, "Level2").empty()) << first.out;
  std::istringstream fields(row);
  std::string name;
  // Wins starts at -1 so that a row ending before that column fails the range check below instead
  // of passing as 0.
  int runs = 0, wins = -1;
  fields >> name >> runs >> wins;
  EXPECT_EQ(runs, 3);
  EXPECT_GE(wins, 0);
  EXPECT_LE(wins, 3);

  // A level's runs do not depend on the levels played beside it.
  const BalanceResult alone = Balance({"--runs", "3", "--seed", "11", "--levels", "Level1"});
  ASSERT_EQ(alone.code, 0) << alone.err;
  // RowOf evens out the spacing, which matters here: without Level10 the name column may be
  // narrower.
  EXPECT_EQ(RowOf(alone.out, "Level1"), row);

  std::ifstream png(chart, std::ios::binary);
  // Zeroed so that a missing or short file compares unequal instead of reading unset bytes. The
  // letters PNG are bytes 1 to 3 of the signature.
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST(BalanceCommandTest, BadRequestsGiveOneClearLine) {
  // The list is well formed, so it passes the parser; the command finds the unknown name and
  // returns 2. One valid name beside it is not enough to start a table.
  const BalanceResult unknown = Balance({"--runs", "1", "--levels", "Level1,Level99"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.err.find("pinball balance: no level 'Level99' in the build; the levels are TutorialLevel0, Level1"),
            0u)
      << unknown.err;
  EXPECT_EQ(std::count(unknown.err.begin(), unknown.err.end(), '\n'), 1) << unknown.err;
  EXPECT_TRUE(unknown.out.empty());

  // A game that cannot be started is a failure, not an empty table.
  std::ostringstream out, err;
  EXPECT_EQ(app::RunBalanceCommand(app::ParseOptions({"balance", "--assets", PINBALL_ASSET_DIR, "--levels", "Level1"}),
                                   "/nonexistent/pinball", out, err),
            1);
  EXPECT_NE(err.str().find("pinball balance: cannot start '/nonexistent/pinball'"), std::string::npos) << err.str();
  EXPECT_TRUE(out.str().empty()) << out.str();

  // These requests fail in ParseOptions, before a command runs, and the whole message is compared.
  // The same flag can be judged differently by command: --levels takes names for balance and a
  // number otherwise.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"balance", "--runs", "0"}, "--runs expects a positive number"},
      {{"balance", "--runs", "many"}, "--runs expects a number, got 'many'"},
      {{"balance", "--jobs", "0"}, "--jobs expects a positive number"},
      {{"balance", "--levels", "Level1,,Level2"},
       "--levels expects level names separated by commas, got 'Level1,,Level2'"},
      {{"balance", "--prefs", "p.sqlite"},
       "balance takes --runs N, --seed S, --levels NAME,..., --plot FILE, --jobs N and --assets DIR, not --prefs"},
      {{"balance", "Level1"}, "balance takes no arguments, got 'Level1'"},
      {{"--runs", "3"}, "--runs belongs to the balance command"},
      {{"--levels", "Level1"}, "--levels expects a number, got 'Level1'"},
      {{"--plot", "c.png"}, "--plot belongs to the analytics and balance commands"},
  };
  for (const auto& [args, message] : cases) {
    try {
      app::ParseOptions(args);
      // Reached only when nothing was thrown; without it an accepted bad request would pass
      // unnoticed.
      ADD_FAILURE() << "accepted " << args.back();
    } catch (const app::UsageError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  // Here --levels stands before the command word and must still be read as names, so its meaning
  // cannot be settled until the command is known.
  const app::Options o = app::ParseOptions({"--levels", "Level2,Level3", "balance", "--runs", "4"});
  EXPECT_EQ(o.command, app::Command::Balance);
  EXPECT_EQ(o.levelNames, (std::vector<std::string>{"Level2", "Level3"}));
  EXPECT_EQ(o.runs, 4);
  EXPECT_EQ(app::ParseOptions({"--levels", "3"}).levels, 3);
}

}  // namespace
