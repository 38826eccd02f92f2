// The SDK adapter's record file and the level-outcome report read from it.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/prefs_store.h"
#include "services/analytics/level_outcome_report.h"
#include "services/analytics/sqlite_analytics_sdk.h"
#include "tests/support/temp_dir.h"

namespace {

using Status = AnalyticsSdkProgressionStatus;

TEST(AnalyticsRecordsTest, EachCallIsReadableAtOnceWhileTheRecorderStaysOpen) {
  testing_support::TempDir dir;
  const std::string file = dir.File("a.analytics.sqlite");
  SqliteAnalyticsSdk sdk(file);
  sdk.Initialize();
  sdk.AddProgressionEvent(Status::Fail, "Level-3");
  // The name contains a quote and SQL text. It must come back unchanged, which shows that names
  // are stored as data and never become part of the statement.
  const std::string tricky = "Level-'); DROP TABLE sdk_calls; --";
  sdk.AddProgressionEvent(Status::Complete, tricky, 12);
  // Reads the file while the recorder still has it open, so each call must have been written out
  // by the time it returned.
  const auto records = ReadAnalyticsRecords(file);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].call, "initialize");
  EXPECT_EQ(records[1].progression, "Level-3");
  EXPECT_EQ(records[1].progressionStatus, 3);
  EXPECT_EQ(records[2].progression, tricky);
  EXPECT_EQ(records[2].score, 12);
  // Ids rise in the order of the calls, which gives records a sequence even when their times are
  // equal.
  EXPECT_LT(records[0].id, records[1].id);
  EXPECT_EQ(records[0].recordedAt.back(), 'Z');  // UTC
  // Only the length is compared: the fixed form has seven fractional digits and 28 characters in
  // all.
  EXPECT_EQ(records[0].recordedAt.size(), std::string("2026-12-23T20:35:08.1234567Z").size());
}

TEST(AnalyticsRecordsTest, TheRecordersMemoryStaysBoundedWhileItsFileGrows) {
  testing_support::TempDir dir;
  const std::string file = dir.File("a.analytics.sqlite");
  SqliteAnalyticsSdk sdk(file);
  // Long names fill pages quickly: 400 rows of 1,000 characters are about 100 pages.
  const std::string name(1000, 'x');
  const size_t bound = SqliteAnalyticsSdk::kCachePages * (4096 + 512);  // a page and SQLite's own per page
  size_t most = 0;
  for (int i = 0; i < 400; ++i) {
    sdk.AddProgressionEvent(Status::Complete, name + std::to_string(i));
    // Sampled after every insert, so a peak in the middle of the run counts as well as the final
    // size.
    most = std::max(most, sdk.CacheBytes());
  }
  EXPECT_GT(sdk.CacheBytes(), 0u);
  EXPECT_LE(most, bound);
  // The table holds more than five times what the cache may keep.
  EXPECT_GT(400 * name.size(), 5 * bound);
  EXPECT_EQ(ReadAnalyticsRecords(file).size(), 400u);
}

TEST(AnalyticsRecordsTest, ALaterRecorderAddsToTheSameFile) {
  testing_support::TempDir dir;
  const std::string file = dir.File("a.analytics.sqlite");
  // Each recorder is a temporary that closes at the end of its statement. The second one must find
  // the existing table and add to it, not start afresh.
  SqliteAnalyticsSdk(file).AddDesignEvent("first");
  SqliteAnalyticsSdk(file).AddDesignEvent("second", 2.5f);
  const auto records = ReadAnalyticsRecords(file);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].eventName, "second");
  EXPECT_EQ(records[1].eventValue, 2.5);
}

TEST(AnalyticsRecordsTest, OtherFilesAreRefusedAndLeftUntouched) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("p.sqlite"), text = dir.File("notes.txt");
  engine::OpenSqlitePrefs(prefs)->SetString("LevelInfo", "{}");
  std::ofstream(text) << "not a database, just notes\n";
  // One is a real SQLite database of another kind, the other no database at all. Both the recorder
  // and the reader must refuse them.
  for (const std::string& file : {prefs, text}) {
    EXPECT_THROW(SqliteAnalyticsSdk{file}, std::runtime_error) << file;
    EXPECT_THROW(ReadAnalyticsRecords(file), std::runtime_error) << file;
  }
  EXPECT_EQ(engine::OpenSqlitePrefs(prefs)->GetString("LevelInfo"), "{}");
  EXPECT_THROW(ReadAnalyticsRecords(dir.File("missing.sqlite")), std::runtime_error);
  // Reading a missing file fails without leaving an empty one behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing.sqlite")));
}

TEST(AnalyticsRecordsTest, RecordsLiveBesideThePreferenceStore) {
  // Only the last extension is replaced, and a name without one gets the ending appended. That is
  // why x.analytics.sqlite keeps its first part and doubles the word.
  EXPECT_EQ(AnalyticsRecordsPathFor("/data/pinball/prefs.sqlite"), "/data/pinball/prefs.analytics.sqlite");
  EXPECT_EQ(AnalyticsRecordsPathFor("p"), "p.analytics.sqlite");
  EXPECT_EQ(AnalyticsRecordsPathFor("x.analytics.sqlite"), "x.analytics.analytics.sqlite");
}

TEST(LevelOutcomeReportTest, RowsGoMostFailedFirstThenByLevelNumber) {
  testing_support::TempDir dir;
  const std::string file = dir.File("a.analytics.sqlite");
  {
    SqliteAnalyticsSdk sdk(file);
    sdk.Initialize();
    const std::vector<std::pair<std::string, Status>> events = {
        {"Level-10", Status::Fail},     {"Level-2", Status::Fail},     {"Level-9", Status::Complete},
        {"Level-0", Status::Complete},  {"Level-10", Status::Fail},    {"Bonus", Status::Fail},
        {"Level-0", Status::Fail},      {"Level-2", Status::Fail},     {"Bonus", Status::Fail},
        {"Level-0", Status::Complete},  {"Level-0", Status::Complete}, {"Level-5", Status::Start},
        {"Level-5", Status::Undefined}, {"Level-2", Status::Complete}};
    for (const auto& [name, status] : events) sdk.AddProgressionEvent(status, name);
    // A design event that shares a level's name must not count towards that level. Level-5 gets no
    // row either, as it only has Start and Undefined events.
    sdk.AddDesignEvent("Level-9");
  }
  const auto rows = LevelOutcomes(ReadAnalyticsRecords(file));
  // The first three rows tie at two fails. Level-2 precedes Level-10 because numbers are compared,
  // not text, and Bonus has no number and follows them.
  const std::vector<LevelOutcomeRow> expected = {
      {"Level-2", 1, 2}, {"Level-10", 0, 2}, {"Bonus", 0, 2}, {"Level-0", 3, 1}, {"Level-9", 1, 0}};
  EXPECT_EQ(rows, expected);
  // One fail in 3 + 1 finished attempts. For Level-2 in the table below it is 2 of 3, printed as
  // 66.7%.
  EXPECT_DOUBLE_EQ(rows[3].FailRate(), 0.25);

  std::ostringstream table;
  WriteLevelOutcomeTable(rows, table);
  std::istringstream lines(table.str());
  std::string header, first;
  std::getline(lines, header);
  std::getline(lines, first);
  EXPECT_EQ(header, "level     completes  fails  fail rate");
  EXPECT_EQ(first, "Level-2           1      2      66.7%");
}

TEST(LevelOutcomeReportTest, OnlyLevelDashNumberNamesHaveANumber) {
  EXPECT_EQ(LevelNumberOf("Level-0"), 0);
  EXPECT_EQ(LevelNumberOf("Level-10"), 10);
  EXPECT_EQ(LevelNumberOf("Level-"), std::nullopt);
  EXPECT_EQ(LevelNumberOf("Level-3b"), std::nullopt);
  EXPECT_EQ(LevelNumberOf("Level3"), std::nullopt);
}

TEST(LevelOutcomeReportTest, TheChartIsAPngWithOneGroupOfBarsPerLevel) {
  testing_support::TempDir dir;
  const std::string png = dir.File("chart.png");
  std::string warning;
  WriteLevelOutcomeChart({{"Level-2", 1, 4}, {"Level-0", 3, 1}}, png, kDefaultChartFont, &warning);
  EXPECT_EQ(warning, "");
  std::ifstream in(png, std::ios::binary);
  std::string signature(8, '\0');
  in.read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
  int w = 0, h = 0, n = 0;
  // Asks for three channels whatever the file holds, so the step of three bytes per pixel below is
  // right.
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  int red = 0, green = 0;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = pixels + i * 3;
    // Counts exact colour matches, so blended edge pixels are left out.
    red += p[0] == 214 && p[1] == 48 && p[2] == 49;
    green += p[0] == 46 && p[1] == 160 && p[2] == 67;
  }
  stbi_image_free(pixels);
  EXPECT_GE(w, 560);
  EXPECT_GT(h, 300);
  // The bars are drawn to scale: 4 fails against 1 + 3 completes.
  EXPECT_GT(red, 0);
  // Red covers the fails of both levels, 4 + 1 = 5, and green the 4 completes, so the areas should
  // stand near 1.25.
  EXPECT_NEAR(static_cast<double>(red) / green, 5.0 / 4.0, 0.15);

  // Without its font the chart still comes, without labels, and says why.
  WriteLevelOutcomeChart({{"Level-2", 1, 4}}, png, dir.File("no-font.ttf"), &warning);
  EXPECT_NE(warning.find("no-font.ttf"), std::string::npos);
  EXPECT_TRUE(std::filesystem::file_size(png) > 0);
  // A font that cannot be read costs only the labels, but a chart that cannot be written is an
  // error.
  EXPECT_THROW(WriteLevelOutcomeChart({{"Level-2", 1, 4}}, dir.File("missing/dir/c.png"), kDefaultChartFont),
               std::runtime_error);
}

}  // namespace
