/*
 * Appends one row per SDK call to a SQLite file and reads such files back as records. The
 * constructor opens the file, checks its layout, creates a missing table and prepares one INSERT
 * that is reused until destruction. Each SDK method fills an AnalyticsRecord with just the fields
 * its call has and passes it to Write. ReadAnalyticsRecords uses a read-only connection of its own
 * and the same layout check. The table, kColumns, the INSERT, the SELECT and the numbered binds
 * and reads share one column order and must change together.
 */
#include "services/analytics/sqlite_analytics_sdk.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/date_time.h"

namespace {

// The CHECK lists the call names the methods below use. A new kind of call is refused on insert
// until it is added here, and files created earlier keep their old list.
constexpr const char* kCreateTable =
    "CREATE TABLE sdk_calls (id INTEGER PRIMARY KEY, recorded_at TEXT NOT NULL,"
    " call TEXT NOT NULL CHECK (call IN ('initialize', 'custom_user_id', 'progression', 'design', 'ad')),"
    " user_id TEXT, progression_status INTEGER, progression TEXT, score INTEGER,"
    " event_name TEXT, event_value REAL, ad_action INTEGER, ad_type INTEGER,"
    " ad_sdk_name TEXT, ad_placement TEXT, no_ad_reason INTEGER)";

// The columns after id, in the order of kCreateTable and of the INSERT below.
constexpr std::string_view kColumns[] = {
    "recorded_at", "call",      "user_id", "progression_status", "progression",  "score",       "event_name",
    "event_value", "ad_action", "ad_type", "ad_sdk_name",        "ad_placement", "no_ad_reason"};

constexpr const char* kInsert =
    "INSERT INTO sdk_calls (recorded_at, call, user_id, progression_status, progression, score, event_name,"
    " event_value, ad_action, ad_type, ad_sdk_name, ad_placement, no_ad_reason)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";

// Result columns count from 0 and id takes 0, so recorded_at is column 1 here and parameter ?1
// above: Write and ReadAnalyticsRecords use the same numbers.
constexpr const char* kSelect =
    "SELECT id, recorded_at, call, user_id, progression_status, progression, score, event_name, event_value,"
    " ad_action, ad_type, ad_sdk_name, ad_placement, no_ad_reason FROM sdk_calls ORDER BY id";

// Must run while db is still open, since the message belongs to the connection.
[[noreturn]] void Fail(sqlite3* db, const std::string& path, std::string_view what, int rc) {
  const std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // Extended codes carry the primary code in the low byte: SQLITE_IOERR_READ is 266, and 266 &
  // 0xff gives 10, SQLITE_IOERR. A file of another format usually passes Open, because SQLite
  // reads the header only when a statement needs it.
  if ((rc & 0xff) == SQLITE_NOTADB)
    throw std::runtime_error("analytics records '" + path + "': the file is not a SQLite database (" + reason + ")");
  throw std::runtime_error("analytics records '" + path + "': " + std::string(what) + " failed: " + reason);
}

void Exec(sqlite3* db, const std::string& path, const char* sql) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Fail(db, path, sql, rc);
}

sqlite3_stmt* Prepare(sqlite3* db, const std::string& path, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  // On failure SQLite leaves stmt null, so there is nothing to finalise before the throw.
  if (rc != SQLITE_OK) Fail(db, path, "prepare", rc);
  return stmt;
}

// Finalises a statement when it goes out of scope.
struct Finalize {
  sqlite3_stmt* stmt;
  // sqlite3_close refuses a connection that still has statements. Unwinding runs this destructor
  // before the callers' catch blocks close the connection, so a throw in mid-read does not keep it
  // open.
  ~Finalize() { sqlite3_finalize(stmt); }
};

// True for a database without tables; otherwise it must hold exactly the table sdk_calls.
bool CheckLayout(sqlite3* db, const std::string& path) {
  const std::string layoutError = "analytics records '" + path + "': the database has a different layout";
  std::vector<std::string> tables;
  {
    // Skips SQLite's internal tables, such as sqlite_sequence. The underscore is escaped because
    // LIKE would otherwise take it for any single character.
    Finalize q{Prepare(
        db, path, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")};
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW)
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0)));
    if (rc != SQLITE_DONE) Fail(db, path, "read schema", rc);
  }
  if (tables.empty()) return true;
  if (tables.size() != 1 || tables[0] != "sdk_calls")
    throw std::runtime_error(layoutError + " (expected the table 'sdk_calls')");
  Finalize q{Prepare(db, path, "SELECT name FROM pragma_table_info('sdk_calls')")};
  std::vector<std::string> columns;
  int rc;
  while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW)
    columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0)));
  if (rc != SQLITE_DONE) Fail(db, path, "read schema", rc);
  // id and the 13 names of kColumns make 14 columns. The size is tested first, so a shorter list
  // is never indexed past its end. Names and order are compared, types and constraints are not.
  bool same = columns.size() == std::size(kColumns) + 1 && columns[0] == "id";
  for (size_t i = 0; same && i < std::size(kColumns); ++i) same = columns[i + 1] == kColumns[i];
  if (!same) throw std::runtime_error(layoutError + " (unexpected columns of table 'sdk_calls')");
  return false;
}

sqlite3* Open(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  // A failed open usually still yields a handle, which has to be closed; the reason is copied out
  // before that.
  if (rc != SQLITE_OK) {
    const std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw std::runtime_error("analytics records '" + path + "': cannot open: " + reason);
  }
  sqlite3_extended_result_codes(db, 1);
  // Waits up to 2000 ms for another connection's lock before a statement fails as busy; the
  // calling thread is held for that time.
  sqlite3_busy_timeout(db, 2000);
  return db;
}

// An absent text becomes NULL, an empty one stays an empty text. SQLITE_TRANSIENT makes SQLite
// copy the bytes, so the string need not outlive the call.
int BindText(sqlite3_stmt* stmt, int index, const std::optional<std::string>& text) {
  if (!text) return sqlite3_bind_null(stmt, index);
  return sqlite3_bind_text64(stmt, index, text->c_str(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int BindInt(sqlite3_stmt* stmt, int index, const std::optional<int32_t>& value) {
  return value ? sqlite3_bind_int64(stmt, index, *value) : sqlite3_bind_null(stmt, index);
}

std::optional<std::string> ColumnText(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
  // The text is fetched before its byte count, because fetching may convert the value and so
  // change the count.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

std::optional<int32_t> ColumnInt(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
  return static_cast<int32_t>(sqlite3_column_int64(stmt, column));
}

// Leaves id and recordedAt unset: SQLite assigns the one and Write takes the time for the other.
AnalyticsRecord Call(std::string call) {
  AnalyticsRecord r;
  r.call = std::move(call);
  return r;
}

AnalyticsRecord Ad(AnalyticsSdkAdAction action, AnalyticsSdkAdType type, const std::string& adSdkName,
                   const std::string& placement) {
  AnalyticsRecord r = Call("ad");
  r.adAction = static_cast<int32_t>(action);
  r.adType = static_cast<int32_t>(type);
  r.adSdkName = adSdkName;
  r.adPlacement = placement;
  return r;
}

}  // namespace

SqliteAnalyticsSdk::SqliteAnalyticsSdk(const std::string& path, engine::Log* log) : path_(path), log_(log) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent folder to create. A failure to create one is ignored here,
  // since Open then throws with the reason.
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
  }
  db_ = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  try {
    // Syncs to disk at every commit, in WAL mode too, so each recorded call costs one sync.
    Exec(db_, path_, "PRAGMA synchronous=FULL");
    // The recorder only appends: it needs the pages on the way to the last row, not the whole
    // file. With SQLite's default cache (2 MB) every page written would stay in memory, so the
    // game's memory would grow with the file for tens of thousands of levels.
    Exec(db_, path_, ("PRAGMA cache_size=" + std::to_string(kCachePages)).c_str());
    // Checked before the switch to WAL, which is stored in the file itself: a database with
    // another layout is rejected before its journal mode is changed.
    const bool empty = CheckLayout(db_, path_);
    // Readers (the analytics command) see every committed row while the game keeps writing.
    Exec(db_, path_, "PRAGMA journal_mode=WAL");
    if (empty) Exec(db_, path_, kCreateTable);
    // Preparing resolves the table's name, so the table must exist by now.
    insert_ = Prepare(db_, path_, kInsert);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the connection is closed here. insert_
    // is the last step of the try block and holds no statement yet.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

size_t SqliteAnalyticsSdk::CacheBytes() const {
  int used = 0;
  int highest = 0;
  // Returns 0 when the status cannot be read as well.
  if (!db_ || sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK) return 0;
  return static_cast<size_t>(used);
}

SqliteAnalyticsSdk::~SqliteAnalyticsSdk() {
  // The statement goes first, or the close would be refused.
  sqlite3_finalize(insert_);
  sqlite3_close(db_);
}

void SqliteAnalyticsSdk::Initialize() { Write(Call("initialize")); }

void SqliteAnalyticsSdk::SetCustomUserId(const std::optional<std::string>& userId) {
  AnalyticsRecord r = Call("custom_user_id");
  // An absent id is still recorded, as a row whose user_id is NULL.
  r.userId = userId;
  Write(r);
}

void SqliteAnalyticsSdk::AddProgressionEvent(AnalyticsSdkProgressionStatus status, const std::string& progression01) {
  AnalyticsRecord r = Call("progression");
  r.progressionStatus = static_cast<int32_t>(status);
  r.progression = progression01;
  Write(r);
}

void SqliteAnalyticsSdk::AddProgressionEvent(AnalyticsSdkProgressionStatus status, const std::string& progression01,
                                             int32_t score) {
  AnalyticsRecord r = Call("progression");
  r.progressionStatus = static_cast<int32_t>(status);
  r.progression = progression01;
  // A score of 0 is stored as 0; the form without a score leaves NULL.
  r.score = score;
  Write(r);
}

void SqliteAnalyticsSdk::AddDesignEvent(const std::string& eventId) {
  AnalyticsRecord r = Call("design");
  r.eventName = eventId;
  Write(r);
}

void SqliteAnalyticsSdk::AddDesignEvent(const std::string& eventId, float value) {
  AnalyticsRecord r = Call("design");
  r.eventName = eventId;
  // Widening is exact, so the row holds the float's own value: 0.1f is stored as about
  // 0.100000001, not 0.1.
  r.eventValue = static_cast<double>(value);
  Write(r);
}

void SqliteAnalyticsSdk::AddAdEvent(AnalyticsSdkAdAction action, AnalyticsSdkAdType type, const std::string& adSdkName,
                                    const std::string& placement) {
  Write(Ad(action, type, adSdkName, placement));
}

void SqliteAnalyticsSdk::AddAdEvent(AnalyticsSdkAdAction action, AnalyticsSdkAdType type, const std::string& adSdkName,
                                    const std::string& placement, AnalyticsSdkAdError noAdReason) {
  AnalyticsRecord r = Ad(action, type, adSdkName, placement);
  r.noAdReason = static_cast<int32_t>(noAdReason);
  Write(r);
}

void SqliteAnalyticsSdk::Write(const AnalyticsRecord& r) {
  sqlite3_stmt* q = insert_;
  const std::string at = engine::DateTime::UtcNow().ToString();
  int rc = SQLITE_OK;
  // Keeps the first failure: later binds still run, but their results cannot hide it.
  auto bind = [&rc](int result) {
    if (rc == SQLITE_OK) rc = result;
  };
  bind(BindText(q, 1, at));
  bind(BindText(q, 2, r.call));
  bind(BindText(q, 3, r.userId));
  bind(BindInt(q, 4, r.progressionStatus));
  bind(BindText(q, 5, r.progression));
  bind(BindInt(q, 6, r.score));
  bind(BindText(q, 7, r.eventName));
  bind(r.eventValue ? sqlite3_bind_double(q, 8, *r.eventValue) : sqlite3_bind_null(q, 8));
  bind(BindInt(q, 9, r.adAction));
  bind(BindInt(q, 10, r.adType));
  bind(BindText(q, 11, r.adSdkName));
  bind(BindText(q, 12, r.adPlacement));
  bind(BindInt(q, 13, r.noAdReason));
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(q);
    // An INSERT yields no rows, so SQLITE_DONE is its success. Outside an explicit transaction,
    // this step also commits the row.
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  // Logged before the reset, while the connection's message still describes the failure.
  if (rc != SQLITE_OK && log_)
    log_->Error("analytics records '" + path_ + "': a " + r.call + " call was not recorded: " + sqlite3_errmsg(db_));
  // A statement must be reset before it can be bound and run again, after a failure too. Reset
  // keeps the bindings, so clearing them releases the copied texts.
  sqlite3_reset(q);
  sqlite3_clear_bindings(q);
}

std::string AnalyticsRecordsPathFor(const std::string& prefsPath) {
  // Only the last extension is replaced: "a.b.sqlite" gives "a.b.analytics.sqlite", and a name
  // without one simply gains the ending.
  return std::filesystem::path(prefsPath).replace_extension(".analytics.sqlite").string();
}

std::vector<AnalyticsRecord> ReadAnalyticsRecords(const std::string& path) {
  if (!std::filesystem::is_regular_file(path))
    throw std::runtime_error("analytics records '" + path + "': no such file");
  sqlite3* db = Open(path, SQLITE_OPEN_READONLY);
  std::vector<AnalyticsRecord> out;
  try {
    // A database without tables has no calls yet and gives an empty list, not an error.
    if (CheckLayout(db, path)) {
      sqlite3_close(db);
      return out;
    }
    Finalize q{Prepare(db, path, kSelect)};
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
      AnalyticsRecord r;
      r.id = sqlite3_column_int64(q.stmt, 0);
      r.recordedAt = ColumnText(q.stmt, 1).value_or("");
      r.call = ColumnText(q.stmt, 2).value_or("");
      r.userId = ColumnText(q.stmt, 3);
      r.progressionStatus = ColumnInt(q.stmt, 4);
      r.progression = ColumnText(q.stmt, 5);
      r.score = ColumnInt(q.stmt, 6);
      r.eventName = ColumnText(q.stmt, 7);
      if (sqlite3_column_type(q.stmt, 8) != SQLITE_NULL) r.eventValue = sqlite3_column_double(q.stmt, 8);
      r.adAction = ColumnInt(q.stmt, 9);
      r.adType = ColumnInt(q.stmt, 10);
      r.adSdkName = ColumnText(q.stmt, 11);
      r.adPlacement = ColumnText(q.stmt, 12);
      r.noAdReason = ColumnInt(q.stmt, 13);
      out.push_back(std::move(r));
    }
    // Any other end of the loop is a failure, and the rows read so far are dropped with the throw.
    if (rc != SQLITE_DONE) Fail(db, path, "read", rc);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
  return out;
}
