/*
 * Folds recorded analytics calls into one row per progression name and prints rows as an aligned
 * text table. LevelOutcomes counts and settles the order, with LevelNumberOf comparing names by
 * number; WriteLevelOutcomeTable keeps whatever order it is given.
 */
#include "services/analytics/level_outcome_report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>

#include "services/analytics/analytics_sdk.h"

std::optional<int64_t> LevelNumberOf(const std::string& progression) {
  constexpr std::string_view prefix = "Level-";
  if (progression.size() <= prefix.size() || progression.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const char* begin = progression.data() + prefix.size();
  const char* end = progression.data() + progression.size();
  int64_t number = 0;
  auto [ptr, ec] = std::from_chars(begin, end, number);
  // The whole rest must be a number that fits: "Level-12b" and an overflowing number give none. A
  // minus sign is accepted, so "Level--3" gives -3.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return number;
}

std::vector<LevelOutcomeRow> LevelOutcomes(const std::vector<AnalyticsRecord>& records) {
  std::map<std::string, LevelOutcomeRow> byName;
  for (const AnalyticsRecord& r : records) {
    // Other calls and records with missing fields are passed over, and so are starts below; a
    // level that was only started gets no row.
    if (r.call != "progression" || !r.progressionStatus || !r.progression) continue;
    const auto status = static_cast<AnalyticsSdkProgressionStatus>(*r.progressionStatus);
    if (status != AnalyticsSdkProgressionStatus::Complete && status != AnalyticsSdkProgressionStatus::Fail) continue;
    // The first outcome of a name creates its row with both counts at zero.
    LevelOutcomeRow& row = byName[*r.progression];
    row.level = *r.progression;
    (status == AnalyticsSdkProgressionStatus::Complete ? row.completes : row.fails) += 1;
  }
  std::vector<LevelOutcomeRow> rows;
  for (auto& [name, row] : byName) rows.push_back(row);
  // "Level-01" and "Level-1" with equal fails compare as equal; the stable sort then leaves them
  // in the map's name order.
  std::stable_sort(rows.begin(), rows.end(), [](const LevelOutcomeRow& a, const LevelOutcomeRow& b) {
    if (a.fails != b.fails) return a.fails > b.fails;
    const auto na = LevelNumberOf(a.level), nb = LevelNumberOf(b.level);
    if (na && nb) return *na < *nb;
    // Just one of the two has a number here, and `a` goes first if it is that one.
    if (na || nb) return na.has_value();
    return a.level < b.level;
  });
  return rows;
}

namespace {

// A stream of its own keeps the fixed notation and precision out of the caller's stream, and the
// finished text, sign included, is padded as one field.
std::string Percent(double rate) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << rate * 100.0 << '%';
  return s.str();
}

}  // namespace

void WriteLevelOutcomeTable(const std::vector<LevelOutcomeRow>& rows, std::ostream& out) {
  // Starting from the heading's own width keeps the columns aligned when all names are shorter;
  // without rows the heading is printed alone.
  size_t width = std::string("level").size();
  for (const auto& r : rows) width = std::max(width, r.level.size());
  out << std::left << std::setw(static_cast<int>(width)) << "level" << std::right << "  " << std::setw(9) << "completes"
      << "  " << std::setw(5) << "fails"
      << "  " << std::setw(9) << "fail rate" << '\n';
  for (const auto& r : rows) {
    out << std::left << std::setw(static_cast<int>(width)) << r.level << std::right << "  " << std::setw(9)
        << r.completes << "  " << std::setw(5) << r.fails << "  " << std::setw(9) << Percent(r.FailRate()) << '\n';
  }
}
