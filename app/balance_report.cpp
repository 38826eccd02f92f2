/*
 * Condenses the runs of each level into one row and presents the rows as a text table and a PNG
 * bar chart. SummarizeLevel does the counting and uses Quantile for the times. The table and the
 * chart both judge a row through OutOfBand, so their verdicts agree. Neither writer reorders its
 * rows: a caller who wants the worst levels first sorts them beforehand.
 */
#include "app/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "services/analytics/chart_canvas.h"

namespace app {

namespace {

// Rounds to the given number of decimals, so 12.34 with one decimal becomes "12.3".
std::string Fixed(double value, int decimals) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(decimals) << value;
  return s.str();
}

// A dash stands for a level without a single decided run, which has no time to show.
std::string Seconds(const std::optional<double>& s) { return s ? Fixed(*s, 1) : "-"; }

std::string WinPercent(const BalanceRow& r) { return Fixed(r.WinRate() * 100.0, 0) + " %"; }

// "ok" inside the band, else how far below or above it.
std::string Band(const BalanceRow& r) {
  // With a band of 30 to 90 %, a win rate of 25 % gives "5 below" and 97 % gives "7 above".
  const double off = r.OutOfBand();
  if (off <= 0.0) return "ok";
  return Fixed(off, 0) + (r.WinRate() < kBalanceBandLow ? " below" : " above");
}

}  // namespace

// The distance to the nearer edge of the band in percentage points. At most one of the two
// differences is positive, and the 0 covers rates inside the band, edges included.
double BalanceRow::OutOfBand() const {
  const double rate = WinRate();
  return 100.0 * std::max({0.0, kBalanceBandLow - rate, rate - kBalanceBandHigh});
}

// Interpolates between the two nearest sorted values. For 10, 20, 40, 80 and p = 0.9 the position
// is 2.7, giving 40 + 40 * 0.7 = 68. The argument is a copy because it gets sorted.
std::optional<double> Quantile(std::vector<double> values, double p) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  const size_t below = static_cast<size_t>(std::floor(at));
  // Keeps the upper neighbour inside the list when p is 1 or there is just one value.
  const size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

BalanceRow SummarizeLevel(const std::string& level, const std::vector<BalanceRun>& runs) {
  BalanceRow row;
  row.level = level;
  row.runs = static_cast<int>(runs.size());
  // Times of won and lost runs only; undecided runs would pull the quantiles toward the time
  // limit.
  std::vector<double> decided;
  long taps = 0;
  for (const BalanceRun& run : runs) {
    switch (run.outcome) {
      case BalanceRun::Outcome::Won:
        ++row.wins;
        decided.push_back(run.seconds);
        break;
      case BalanceRun::Outcome::Lost:
        ++row.losses;
        decided.push_back(run.seconds);
        break;
      case BalanceRun::Outcome::Undecided:
        ++row.undecided;
        break;
    }
    taps += run.taps;
  }
  row.medianSeconds = Quantile(decided, 0.5);
  row.p90Seconds = Quantile(decided, 0.9);
  // Taps are averaged over all runs, undecided ones included.
  row.tapsPerRun = runs.empty() ? 0.0 : static_cast<double>(taps) / static_cast<double>(runs.size());
  return row;
}

void SortMostOutOfBandFirst(std::vector<BalanceRow>& rows) {
  // Stable, so levels equally far out keep their order; those inside the band all compare as 0 and
  // end up last.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const BalanceRow& a, const BalanceRow& b) { return a.OutOfBand() > b.OutOfBand(); });
}

void WriteBalanceTable(const std::vector<BalanceRow>& rows, std::ostream& out) {
  // Starts at the length of the heading "level" and grows to the longest name. The other widths
  // are fixed and must match between the heading and the rows.
  int width = 5;
  for (const auto& r : rows) width = std::max(width, static_cast<int>(r.level.size()));
  out << std::left << std::setw(width) << "level" << std::right << "  " << std::setw(4) << "runs"
      << "  " << std::setw(4) << "wins"
      << "  " << std::setw(8) << "win rate"
      << "  " << std::setw(8) << "median s"
      << "  " << std::setw(6) << "p90 s"
      << "  " << std::setw(6) << "taps"
      << "  " << std::left << "band" << '\n';
  for (const auto& r : rows) {
    out << std::left << std::setw(width) << r.level << std::right << "  " << std::setw(4) << r.runs << "  "
        << std::setw(4) << r.wins << "  " << std::setw(8) << WinPercent(r) << "  " << std::setw(8)
        << Seconds(r.medianSeconds) << "  " << std::setw(6) << Seconds(r.p90Seconds) << "  " << std::setw(6)
        << Fixed(r.tapsPerRun, 1) << "  " << Band(r) << '\n';
  }
}

void WriteBalanceChart(const std::vector<BalanceRow>& rows, const std::string& pngPath, const std::string& fontPath,
                       std::string* warning) {
  constexpr ChartRgb kInBand{46, 160, 67}, kOutOfBand{214, 48, 49}, kBandShade{226, 242, 229};
  const ChartFont font(fontPath);
  // An unreadable font does not stop the chart; the caller learns of it only by passing a warning
  // string.
  if (!font.Ok() && warning) *warning = "the font '" + fontPath + "' could not be read; the chart has no labels";

  constexpr int kBar = 28, kLeft = 56, kRight = 24, kTop = 64, kPlot = 260, kBottom = 56;
  // Every level gets the same slot, wide enough for the longest label, so neighbouring names do
  // not overlap.
  int slot = kBar + 20;
  for (const auto& r : rows) slot = std::max(slot, font.TextWidth(r.level, 12) + 10);
  const int width = std::max(560, kLeft + static_cast<int>(rows.size()) * slot + kRight);
  const int height = kTop + kPlot + kBottom;
  ChartCanvas canvas(width, height);
  const int axisY = kTop + kPlot;
  // Pixel rows count downward: with the axis at 324, a rate of 0.5 lands on 194 and a rate of 1 on
  // 64, the top of the plot.
  auto yOf = [&](double rate) { return axisY - static_cast<int>(std::lround(rate * kPlot)); };

  font.Draw(canvas, "Bot win rate per level (band 30-90 %)", kLeft, 28, 18, kChartInk);
  // Drawn before the grid and the bars, which would otherwise be covered by the shading.
  canvas.FillRect(kLeft + 1, yOf(kBalanceBandHigh), width - kRight, yOf(kBalanceBandLow), kBandShade);
  for (int percent = 0; percent <= 100; percent += 20) {
    const int y = yOf(percent / 100.0);
    canvas.FillRect(kLeft, y, width - kRight, y + 1, percent == 0 ? kChartInk : kChartGrid);
    font.Draw(canvas, std::to_string(percent) + "%", kLeft - 6, y + 4, 12, kChartInk, ChartAlign::Right);
  }
  canvas.FillRect(kLeft, kTop - 4, kLeft + 1, axisY + 1, kChartInk);

  for (size_t i = 0; i < rows.size(); ++i) {
    const BalanceRow& r = rows[i];
    const int center = kLeft + static_cast<int>(i) * slot + slot / 2;
    const int top = yOf(r.WinRate());
    canvas.FillRect(center - kBar / 2, top, center + kBar / 2, axisY, r.OutOfBand() > 0.0 ? kOutOfBand : kInBand);
    font.Draw(canvas, Fixed(r.WinRate() * 100.0, 0), center, top - 4, 12, kChartInk, ChartAlign::Center);
    font.Draw(canvas, r.level, center, axisY + 20, 12, kChartInk, ChartAlign::Center);
  }
  canvas.WritePng(pngPath);
}

}  // namespace app
