#pragma once
// What the bot's runs say about each level's difficulty: win rate, time from the start to the
// outcome, flipper taps, and how far the win rate lies outside the band a level should sit in
// (30 % to 90 %), as a text table (most out of band first) or a PNG bar chart.
//
//   std::vector<BalanceRow> rows;
//   for (level : levels) rows.push_back(SummarizeLevel(level, runsOfThatLevel));
//   SortMostOutOfBandFirst(rows);
//   WriteBalanceTable(rows, std::cout);

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr double kBalanceBandLow = 0.30;   // a level the bot wins less often is too hard
inline constexpr double kBalanceBandHigh = 0.90;  // one it wins more often is too easy

// One headless run of one level by the bot.
struct BalanceRun {
  enum class Outcome { Won, Lost, Undecided };
  Outcome outcome = Outcome::Undecided;
  double seconds = 0.0;  // game time from the level's start to its outcome (or to the end of the run)
  int taps = 0;          // flipper taps the bot made
};

struct BalanceRow {
  std::string level;
  int runs = 0, wins = 0, losses = 0, undecided = 0;
  std::optional<double> medianSeconds, p90Seconds;  // over the decided runs; none without one
  double tapsPerRun = 0.0;

  double WinRate() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
  // Percentage points of win rate outside the band; 0 inside it.
  double OutOfBand() const;
};

// The p-quantile (0..1) of the values, interpolated between neighbours; none for no values.
std::optional<double> Quantile(std::vector<double> values, double p);

BalanceRow SummarizeLevel(const std::string& level, const std::vector<BalanceRun>& runs);

// Most out of band first; levels equally far keep their order (the build's).
void SortMostOutOfBandFirst(std::vector<BalanceRow>& rows);

// "level  runs  wins  win rate  median s  p90 s  taps  band" and one line per row.
void WriteBalanceTable(const std::vector<BalanceRow>& rows, std::ostream& out);

// Win rate per level as a PNG bar chart in the rows' order, the band shaded behind the bars.
// Labels use the TrueType font at `fontPath`; without it the chart has bars only and `warning`
// says why. Throws std::runtime_error when the file cannot be written.
void WriteBalanceChart(const std::vector<BalanceRow>& rows, const std::string& pngPath, const std::string& fontPath,
                       std::string* warning = nullptr);

}  // namespace app
