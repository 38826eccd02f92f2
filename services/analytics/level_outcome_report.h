#pragma once
// What the recorded progression events say about each level: how often it was completed and
// failed, most-failed first, as a text table or a bar chart, so that a designer sees which
// level is too hard.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/sqlite_analytics_sdk.h"

struct LevelOutcomeRow {
  std::string level;  // the progression name, "Level-4"
  int completes = 0;
  int fails = 0;

  int Outcomes() const { return completes + fails; }
  // fails / (completes + fails); 0 without outcomes.
  double FailRate() const { return Outcomes() ? static_cast<double>(fails) / Outcomes() : 0.0; }
  friend bool operator==(const LevelOutcomeRow&, const LevelOutcomeRow&) = default;
};

// One row per progression name that has a complete or a fail, most fails first; ties go by
// level number (Level-2 before Level-10), names without a number after those with one.
std::vector<LevelOutcomeRow> LevelOutcomes(const std::vector<AnalyticsRecord>& records);

// The number in "Level-12", or none for another name.
std::optional<int64_t> LevelNumberOf(const std::string& progression);

// "level  completes  fails  fail rate" and one line per row, the rate in percent.
void WriteLevelOutcomeTable(const std::vector<LevelOutcomeRow>& rows, std::ostream& out);

// Writes the rows as a PNG bar chart (completes and fails side by side per level, in the
// rows' order). Labels use the TrueType font at `fontPath`; without it the chart has bars
// only and `warning` says why. Throws std::runtime_error when the file cannot be written.
void WriteLevelOutcomeChart(const std::vector<LevelOutcomeRow>& rows, const std::string& pngPath,
                            const std::string& fontPath, std::string* warning = nullptr);

inline constexpr const char* kDefaultChartFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
