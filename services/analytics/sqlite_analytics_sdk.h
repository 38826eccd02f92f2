#pragma once
// The analytics SDK adapter of this game: every SDK call becomes one row of a SQLite file
// beside the preference store, with the time it was made (UTC) and the SDK's own value
// numbers. Each row is its own committed transaction, so a crash loses no earlier call, and
// the file can be read while the game runs (`pinball analytics`, or sqlite3):
//
//   CREATE TABLE sdk_calls (id INTEGER PRIMARY KEY, recorded_at TEXT NOT NULL,
//     call TEXT NOT NULL,        -- initialize, custom_user_id, progression, design, ad
//     user_id TEXT, progression_status INTEGER, progression TEXT, score INTEGER,
//     event_name TEXT, event_value REAL, ad_action INTEGER, ad_type INTEGER,
//     ad_sdk_name TEXT, ad_placement TEXT, no_ad_reason INTEGER)
//
// Columns a call does not use are NULL. Texts only ever reach SQLite as bound parameters.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/analytics_sdk.h"

namespace engine {
class Log;
}

struct sqlite3;
struct sqlite3_stmt;

// One recorded SDK call.
struct AnalyticsRecord {
  int64_t id = 0;
  std::string recordedAt;  // "2026-12-23T20:35:08.1234567Z"
  std::string call;
  std::optional<std::string> userId;
  std::optional<int32_t> progressionStatus;
  std::optional<std::string> progression;
  std::optional<int32_t> score;
  std::optional<std::string> eventName;
  std::optional<double> eventValue;
  std::optional<int32_t> adAction;
  std::optional<int32_t> adType;
  std::optional<std::string> adSdkName;
  std::optional<std::string> adPlacement;
  std::optional<int32_t> noAdReason;
};

class SqliteAnalyticsSdk final : public AnalyticsSdk {
 public:
  // Opens or creates the file. Throws std::runtime_error when it cannot be opened or holds
  // another database. A failed write later is logged as an error to `log` (when given) and
  // the game goes on.
  explicit SqliteAnalyticsSdk(const std::string& path, engine::Log* log = nullptr);
  ~SqliteAnalyticsSdk() override;
  SqliteAnalyticsSdk(const SqliteAnalyticsSdk&) = delete;
  SqliteAnalyticsSdk& operator=(const SqliteAnalyticsSdk&) = delete;

  void Initialize() override;
  void SetCustomUserId(const std::optional<std::string>& userId) override;
  void AddProgressionEvent(AnalyticsSdkProgressionStatus status, const std::string& progression01) override;
  void AddProgressionEvent(AnalyticsSdkProgressionStatus status, const std::string& progression01,
                           int32_t score) override;
  void AddDesignEvent(const std::string& eventId) override;
  void AddDesignEvent(const std::string& eventId, float value) override;
  void AddAdEvent(AnalyticsSdkAdAction action, AnalyticsSdkAdType type, const std::string& adSdkName,
                  const std::string& placement) override;
  void AddAdEvent(AnalyticsSdkAdAction action, AnalyticsSdkAdType type, const std::string& adSdkName,
                  const std::string& placement, AnalyticsSdkAdError noAdReason) override;

  const std::string& Path() const { return path_; }

  // Pages of the file the recorder keeps in memory at most: the page cache stays this small
  // however long the file grows.
  static constexpr int kCachePages = 16;
  // Bytes of memory the connection's page cache holds now.
  size_t CacheBytes() const;

 private:
  void Write(const AnalyticsRecord& record);

  std::string path_;
  engine::Log* log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

// Where the calls are recorded for the preference store at `prefsPath`:
// "prefs.sqlite" -> "prefs.analytics.sqlite".
std::string AnalyticsRecordsPathFor(const std::string& prefsPath);

// Every recorded call, oldest first, read without changing the file. Throws
// std::runtime_error when the file does not exist, is no SQLite database or holds another
// layout.
std::vector<AnalyticsRecord> ReadAnalyticsRecords(const std::string& path);
