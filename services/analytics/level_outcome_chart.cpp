// The level-outcome bar chart, drawn on a chart canvas.
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "services/analytics/chart_canvas.h"
#include "services/analytics/level_outcome_report.h"

namespace {

constexpr ChartRgb kComplete{46, 160, 67};
constexpr ChartRgb kFail{214, 48, 49};

// The rate is a fraction: 1 fail in 8 outcomes is 0.125 and reads "12.5% fail".
std::string Percent(double rate) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << rate * 100.0 << "% fail";
  return s.str();
}

}  // namespace

void WriteLevelOutcomeChart(const std::vector<LevelOutcomeRow>& rows, const std::string& pngPath,
                            const std::string& fontPath, std::string* warning) {
  const ChartFont font(fontPath);
  if (!font.Ok() && warning) *warning = "the font '" + fontPath + "' could not be read; the chart has no labels";

  constexpr int kBar = 24, kInnerGap = 4, kGroupGap = 32, kLeft = 56, kRight = 24, kTop = 64, kPlot = 260, kBottom = 64;
  constexpr int kGroup = 2 * kBar + kInnerGap;
  int slot = kGroup + kGroupGap;
  // A pair of bars takes 2 * 24 + 4 = 52 pixels and a slot at least 84. One wide rate label widens
  // all slots alike, so bars stay evenly spaced; without a font the widths are 0 and 84 stands.
  for (const auto& r : rows) slot = std::max(slot, font.TextWidth(Percent(r.FailRate()), 12) + 12);
  // Five levels at 84 pixels need 56 + 420 + 24 = 500, so the minimum of 560 applies; six need 584
  // and widen the chart.
  const int width = std::max(560, kLeft + static_cast<int>(rows.size()) * slot + kRight);
  const int height = kTop + kPlot + kBottom;
  ChartCanvas canvas(width, height);

  // Starts at 1 so that `top`, which yOf divides by, is above zero even with no rows.
  int maxCount = 1;
  for (const auto& r : rows) maxCount = std::max({maxCount, r.completes, r.fails});
  const int step = ChartTickStep(maxCount);
  // Rounds up to a whole step, so the last grid line meets the top of the plot and no bar rises
  // above it: 23 with step 5 gives 27 / 5 * 5 = 25.
  const int top = (maxCount + step - 1) / step * step;
  const int axisY = kTop + kPlot;
  // Pixel rows count downwards, hence the subtraction: with top 25, a count of 10 is 104 pixels
  // high and ends at 324 - 104 = 220.
  auto yOf = [&](int count) { return axisY - static_cast<int>(std::lround(static_cast<double>(count) * kPlot / top)); };

  font.Draw(canvas, "Level outcomes, most failed first", kLeft, 28, 18, kChartInk);
  // Legend, top right.
  int lx = width - kRight - font.TextWidth("fails", 13) - 18;
  canvas.FillRect(lx, 40, lx + 12, 52, kFail);
  font.Draw(canvas, "fails", lx + 18, 51, 13, kChartInk);
  // The legend is placed from right to left: 18 holds the next swatch and its gap, 16 parts the
  // two entries.
  lx -= font.TextWidth("completes", 13) + 18 + 16;
  canvas.FillRect(lx, 40, lx + 12, 52, kComplete);
  font.Draw(canvas, "completes", lx + 18, 51, 13, kChartInk);

  // The grid goes first so that the bars cover it.
  for (int v = 0; v <= top; v += step) {
    const int y = yOf(v);
    canvas.FillRect(kLeft, y, width - kRight, y + 1, v == 0 ? kChartInk : kChartGrid);
    font.Draw(canvas, std::to_string(v), kLeft - 8, y + 4, 12, kChartInk, ChartAlign::Right);
  }
  canvas.FillRect(kLeft, kTop - 4, kLeft + 1, axisY + 1, kChartInk);

  for (size_t i = 0; i < rows.size(); ++i) {
    const LevelOutcomeRow& r = rows[i];
    // In 84-pixel slots the first level is centred on 56 + 42 = 98, with its bars starting at 72
    // and 100.
    const int center = kLeft + static_cast<int>(i) * slot + slot / 2;
    const int x0 = center - kGroup / 2;
    const int x1 = x0 + kBar + kInnerGap;
    // A count of zero makes the rectangle empty, leaving just the "0" above the axis.
    canvas.FillRect(x0, yOf(r.completes), x0 + kBar, axisY, kComplete);
    canvas.FillRect(x1, yOf(r.fails), x1 + kBar, axisY, kFail);
    font.Draw(canvas, std::to_string(r.completes), x0 + kBar / 2, yOf(r.completes) - 4, 12, kChartInk,
              ChartAlign::Center);
    font.Draw(canvas, std::to_string(r.fails), x1 + kBar / 2, yOf(r.fails) - 4, 12, kChartInk, ChartAlign::Center);
    font.Draw(canvas, r.level, center, axisY + 20, 14, kChartInk, ChartAlign::Center);
    font.Draw(canvas, Percent(r.FailRate()), center, axisY + 38, 12, kFail, ChartAlign::Center);
  }

  canvas.WritePng(pngPath);
}
