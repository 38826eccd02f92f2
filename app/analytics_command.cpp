/*
 * Prints a table of the level outcomes recorded beside a preference store and, when a plot path is
 * given, writes the same rows as a chart. The records path is derived from the preference path, so
 * the answer depends on which store is named. The exit code is 2 for a stray argument, 1 when
 * reading or charting throws, and 0 otherwise.
 */
#include "app/analytics_command.h"

#include <filesystem>
#include <ostream>

#include "engine/platform/prefs_store.h"
#include "services/analytics/level_outcome_report.h"
#include "services/analytics/sqlite_analytics_sdk.h"

namespace app {

int RunAnalyticsCommand(const Options& o, std::ostream& out, std::ostream& err) {
  if (!o.args.empty()) {
    err << "pinball analytics: unexpected argument '" << o.args.front() << "' (say --prefs FILE, --plot FILE)\n";
    return 2;
  }
  const std::string prefs = o.prefs.empty() ? engine::DefaultPrefsPath() : o.prefs;
  const std::string records = AnalyticsRecordsPathFor(prefs);
  std::vector<LevelOutcomeRow> rows;
  // A store without a records file is no error: rows stays empty and the run ends below with a
  // message and exit code 0.
  if (std::filesystem::exists(records)) {
    try {
      rows = LevelOutcomes(ReadAnalyticsRecords(records));
    } catch (const std::exception& e) {
      err << "pinball analytics: " << e.what() << '\n';
      return 1;
    }
  }
  if (rows.empty()) {
    out << "pinball analytics: no level outcome is recorded yet in '" << records << "' (play a level with --prefs "
        << prefs << ")\n";
    if (!o.plot.empty()) out << "pinball analytics: no chart written\n";
    return 0;
  }
  WriteLevelOutcomeTable(rows, out);
  if (!o.plot.empty()) {
    std::string warning;
    try {
      WriteLevelOutcomeChart(rows, o.plot, kDefaultChartFont, &warning);
    } catch (const std::exception& e) {
      err << "pinball analytics: " << e.what() << '\n';
      return 1;
    }
    if (!warning.empty()) err << "pinball analytics: " << warning << " (install fonts-dejavu-core)\n";
    out << "pinball analytics: chart written to " << o.plot << '\n';
  }
  return 0;
}

}  // namespace app
