// The preference store in one SQLite table:
//
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
//                       kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),
//                       value)
//
// `value` holds an INTEGER, a REAL or a TEXT matching `kind`. Keys and values only ever reach
// SQLite as bound parameters of statements prepared once.
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/platform/prefs_store.h"

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value)";
// The layout written by kCreateTable, as PRAGMA table_info reports it: name, declared type,
// not null, primary key position.
struct ColumnLayout {
  std::string_view name;
  std::string_view type;
  int notNull;
  int primaryKey;
};
constexpr ColumnLayout kColumns[] = {{"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 0, 0}};

constexpr std::string_view KindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int:
      return "int";
    case PrefKind::Float:
      return "float";
    case PrefKind::String:
      return "string";
  }
  return "string";
}

std::optional<PrefKind> KindFromName(std::string_view name) {
  if (name == "int") return PrefKind::Int;
  if (name == "float") return PrefKind::Float;
  if (name == "string") return PrefKind::String;
  return std::nullopt;
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string_view();
}

// SQLite stores a NaN REAL as NULL; a float entry holding NULL therefore reads as NaN.
float ColumnFloat(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(sqlite3_column_double(stmt, column));
}

std::string FloatText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("nan");
}

// An error of SQLite, with its result code.
class StoreError : public std::runtime_error {
 public:
  StoreError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// A file that cannot serve as a store as it is: no SQLite database, or damaged. Carries the
// entries that could still be read from it.
class UnusableFile : public std::runtime_error {
 public:
  UnusableFile(const std::string& why, std::vector<PrefEntry> readable)
      : std::runtime_error(why), readable_(std::move(readable)) {}
  const std::vector<PrefEntry>& Readable() const { return readable_; }

 private:
  std::vector<PrefEntry> readable_;
};

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
  return buffer;
}

// One prepared statement, reset after every use.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  sqlite3_stmt** Out() { return &stmt_; }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement and clears its bindings when a use of it ends, also on a throw.
class Use {
 public:
  explicit Use(const Statement& s) : stmt_(s.Get()) {}
  ~Use() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator*() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

class SqlitePrefsStore final : public PrefsStore {
 public:
  SqlitePrefsStore(const std::string& path, const PrefsOpenOptions& options) : name_(path) {
    const int flags = options.readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
      const std::string reason = Reason(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error("preference store '" + name_ + "': cannot open: " + reason);
    }
    try {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, 2000);
      // The first reads of the file, before anything is written to it: a file that is no
      // SQLite database, a damaged one, or another program's database is refused untouched.
      const bool empty = CheckFile();
      if (options.maxPageCount > 0) Exec(("PRAGMA max_page_count=" + std::to_string(options.maxPageCount)).c_str());
      Exec("PRAGMA synchronous=FULL");
      // A committed write reaches the disk before it returns, and a crash mid-write leaves
      // the previous value. A store that cannot be written (full, read-only) still opens for
      // reading; each write tries the setup again.
      if (empty) {
        try {
          SetUp("setting up the store");
        } catch (const StoreError&) {
          // Not lost: every write tries the setup again and throws this error with the store,
          // the write and the reason, which the caller reports (the save status logs it).
        }
      } else {
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        PrepareStatements();
      }
    } catch (...) {
      Close();
      throw;
    }
  }

  ~SqlitePrefsStore() override { Close(); }

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
    if (!ready_) return defaultValue;
    Use q(select_);
    if (!Find(*q, key, PrefKind::Int)) return defaultValue;
    return static_cast<int32_t>(sqlite3_column_int64(*q, 1));
  }

  float GetFloat(std::string_view key, float defaultValue) const override {
    if (!ready_) return defaultValue;
    Use q(select_);
    if (!Find(*q, key, PrefKind::Float)) return defaultValue;
    return ColumnFloat(*q, 1);
  }

  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    if (!ready_) return std::string(defaultValue);
    Use q(select_);
    if (!Find(*q, key, PrefKind::String)) return std::string(defaultValue);
    return std::string(ColumnText(*q, 1));
  }

  void SetInt(std::string_view key, int32_t value) override { Put(key, PrefKind::Int, value, 0.0, {}); }

  void SetFloat(std::string_view key, float value) override {
    Put(key, PrefKind::Float, 0, static_cast<double>(value), {});
  }

  void SetString(std::string_view key, std::string_view value) override { Put(key, PrefKind::String, 0, 0.0, value); }

  bool HasKey(std::string_view key) const override {
    if (!ready_) return false;
    Use q(exists_);
    BindText(*q, 1, key);
    return StepRow(*q, "read");
  }

  std::optional<PrefEntry> Entry(std::string_view key) const override {
    if (!ready_) return std::nullopt;
    Use q(select_);
    BindText(*q, 1, key);
    if (!StepRow(*q, "read")) return std::nullopt;
    return EntryOf(*q, std::string(key), 0);
  }

  void DeleteKey(std::string_view key) override {
    if (!ready_) return;  // nothing is stored
    Use q(delete_);
    BindText(*q, 1, key);
    StepDone(*q, "delete of \"" + std::string(key) + "\"");
  }

  void DeleteAll() override {
    if (!ready_) return;
    Use q(deleteAll_);
    StepDone(*q, "delete");
  }

  std::vector<PrefEntry> List() const override {
    std::vector<PrefEntry> out;
    if (!ready_) return out;
    Use q(list_);
    while (StepRow(*q, "read")) {
      if (auto e = EntryOf(*q, std::string(ColumnText(*q, 0)), 1)) out.push_back(std::move(*e));
    }
    return out;
  }

  // Writes every entry in one transaction (a store made from a damaged file's entries).
  // Entries of a key seen before replace the earlier ones.
  void PutAll(const std::vector<PrefEntry>& entries) {
    EnsureReady("write");
    Exec("BEGIN IMMEDIATE");
    try {
      for (const auto& e : entries) {
        switch (e.kind) {
          case PrefKind::Int: {
            int64_t v = 0;
            std::from_chars(e.value.data(), e.value.data() + e.value.size(), v);
            Put(e.key, PrefKind::Int, v, 0.0, {});
            break;
          }
          case PrefKind::Float: {
            float v = std::numeric_limits<float>::quiet_NaN();
            std::from_chars(e.value.data(), e.value.data() + e.value.size(), v);
            Put(e.key, PrefKind::Float, 0, static_cast<double>(v), {});
            break;
          }
          case PrefKind::String:
            Put(e.key, PrefKind::String, 0, 0.0, e.value);
            break;
        }
      }
      Exec("COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

 private:
  // Why SQLite failed, in words a player can act on.
  std::string Reason(int rc) const {
    const int primary = rc & 0xff;
    const int systemError = db_ ? sqlite3_system_errno(db_) : 0;
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (primary == SQLITE_FULL || ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && systemError == ENOSPC)) {
      return "disk full";
    }
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && systemError == EDQUOT) return "disk quota exceeded";
    if (primary == SQLITE_READONLY) return "the file refuses writes (" + message + ")";
    return message;
  }

  [[noreturn]] void Fail(std::string_view what, int rc) const {
    const std::string reason = Reason(rc);
    if ((rc & 0xff) == SQLITE_NOTADB) {
      throw StoreError("preference store '" + name_ + "': the file is not a SQLite database (" + reason + ")", rc);
    }
    throw StoreError("preference store '" + name_ + "': " + std::string(what) + " failed: " + reason, rc);
  }

  void Check(int rc, std::string_view what) const {
    if (rc != SQLITE_OK) Fail(what, rc);
  }

  void Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(sql, rc);
  }

  void Prepare(Statement& s, const char* sql) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, s.Out(), nullptr);
    if (rc != SQLITE_OK) Fail("prepare", rc);
  }

  // Makes the table of a new store and gets ready for use; a failure is reported as `what`.
  void SetUp(std::string_view what) {
    for (const char* sql : {"PRAGMA journal_mode=WAL", kCreateTable}) {
      const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) Fail(what, rc);
    }
    PrepareStatements();
  }

  // Before a write: a store that could not be set up when it opened tries again.
  void EnsureReady(std::string_view what) {
    if (!ready_) SetUp(what);
  }

  void PrepareStatements() {
    Prepare(select_, "SELECT kind, value FROM prefs WHERE key = ?1");
    Prepare(exists_, "SELECT 1 FROM prefs WHERE key = ?1");
    Prepare(upsert_,
            "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
            " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    Prepare(delete_, "DELETE FROM prefs WHERE key = ?1");
    Prepare(deleteAll_, "DELETE FROM prefs");
    Prepare(list_, "SELECT key, kind, value FROM prefs ORDER BY key");
    ready_ = true;
  }

  void Put(std::string_view key, PrefKind kind, int64_t intValue, double floatValue, std::string_view text) {
    const std::string what = "write of \"" + std::string(key) + "\"";
    EnsureReady(what);
    Use q(upsert_);
    BindKeyAndKind(*q, key, kind);
    switch (kind) {
      case PrefKind::Int:
        Check(sqlite3_bind_int64(*q, 3, intValue), "bind");
        break;
      case PrefKind::Float:
        Check(sqlite3_bind_double(*q, 3, floatValue), "bind");
        break;
      case PrefKind::String:
        BindText(*q, 3, text);
        break;
    }
    StepDone(*q, what);
  }

  void BindText(sqlite3_stmt* stmt, int index, std::string_view text) const {
    // A non-null pointer even for the empty text, so that it binds as '' and not as NULL.
    const char* data = text.data() ? text.data() : "";
    Check(sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8), "bind");
  }

  void BindKeyAndKind(sqlite3_stmt* stmt, std::string_view key, PrefKind kind) const {
    BindText(stmt, 1, key);
    BindText(stmt, 2, KindName(kind));
  }

  // True when a row came, false when the statement is done.
  bool StepRow(sqlite3_stmt* stmt, std::string_view what) const {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(what, rc);
  }

  void StepDone(sqlite3_stmt* stmt, std::string_view what) const {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) Fail(what, rc);
  }

  // Looks `key` up; true (with the row current) when it holds a value of `kind`. A key
  // holding another kind reads as absent.
  bool Find(sqlite3_stmt* stmt, std::string_view key, PrefKind kind) const {
    BindText(stmt, 1, key);
    return StepRow(stmt, "read") && ColumnText(stmt, 0) == KindName(kind);
  }

  // The entry of the current row, whose kind and value are the columns from `first` on.
  static std::optional<PrefEntry> EntryOf(sqlite3_stmt* stmt, std::string key, int first) {
    const auto kind = KindFromName(ColumnText(stmt, first));
    if (!kind) return std::nullopt;  // the CHECK constraint keeps other kinds out
    PrefEntry e{std::move(key), *kind, {}};
    switch (*kind) {
      case PrefKind::Int:
        e.value = std::to_string(sqlite3_column_int64(stmt, first + 1));
        break;
      case PrefKind::Float:
        e.value = FloatText(ColumnFloat(stmt, first + 1));
        break;
      case PrefKind::String:
        e.value = std::string(ColumnText(stmt, first + 1));
        break;
    }
    return e;
  }

  // True for a new (empty) database; otherwise it must hold exactly the table above, and
  // pass SQLite's check of its pages. Throws UnusableFile for a file that is no database or
  // a damaged one, std::runtime_error for another program's database.
  bool CheckFile() {
    std::vector<std::string> names;
    try {
      Statement tables;
      Prepare(tables, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
      Use q(tables);
      while (StepRow(*q, "read schema")) names.emplace_back(ColumnText(*q, 0));
    } catch (const StoreError& e) {
      const int primary = e.Code() & 0xff;
      if (primary == SQLITE_NOTADB) throw UnusableFile(e.what(), {});
      if (primary == SQLITE_CORRUPT) {
        throw Damaged("preference store '" + name_ + "': the file is damaged (" + sqlite3_errstr(e.Code()) + ")");
      }
      throw;
    }
    if (names.empty()) return true;
    const std::string layoutError = "preference store '" + name_ + "': the database has a different table layout";
    if (std::find(names.begin(), names.end(), "prefs") == names.end()) {
      throw std::runtime_error(layoutError + " (expected the single table 'prefs')");
    }
    // A damaged file may still show its table: check the pages before judging the layout.
    std::string problem;
    {
      Statement check;
      Prepare(check, "PRAGMA quick_check");
      Use q(check);
      const int rc = sqlite3_step(*q);
      if (rc == SQLITE_ROW) {
        if (ColumnText(*q, 0) != "ok") problem = std::string(ColumnText(*q, 0));
      } else if (rc != SQLITE_DONE) {
        problem = Reason(rc);
      }
    }
    if (!problem.empty()) throw Damaged("preference store '" + name_ + "': the file is damaged (" + problem + ")");
    if (names.size() != 1) throw std::runtime_error(layoutError + " (expected the single table 'prefs')");
    Statement info;
    Prepare(info, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')");
    Use q(info);
    size_t i = 0;
    for (; StepRow(*q, "read schema"); ++i) {
      if (i >= std::size(kColumns) || ColumnText(*q, 0) != kColumns[i].name || ColumnText(*q, 1) != kColumns[i].type ||
          sqlite3_column_int(*q, 2) != kColumns[i].notNull || sqlite3_column_int(*q, 3) != kColumns[i].primaryKey) {
        throw std::runtime_error(layoutError + " (unexpected columns of table 'prefs')");
      }
    }
    if (i != std::size(kColumns)) throw std::runtime_error(layoutError + " (unexpected columns of table 'prefs')");
    return false;
  }

  // The error for a damaged file, with what can still be read from it. Closing the
  // connection afterwards leaves the file as it was: no checkpoint of its write-ahead log.
  UnusableFile Damaged(const std::string& why) {
    // Lets SQLite read a file shorter than its header says, as far as it goes; nothing is
    // written through this connection.
    sqlite3_exec(db_, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    std::vector<PrefEntry> readable = ReadableEntries();
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return UnusableFile(why, std::move(readable));
  }

  // Every entry that can still be read from a damaged file: a scan of the table in rowid
  // order that does not trust the key index. A damaged page ends a scan; the next one starts
  // past it, further each time, until the end of the table.
  std::vector<PrefEntry> ReadableEntries() {
    std::vector<PrefEntry> out;
    Statement scan;
    if (sqlite3_prepare_v2(db_, "SELECT rowid, key, kind, value FROM prefs NOT INDEXED WHERE rowid > ?1 ORDER BY rowid",
                           -1, scan.Out(), nullptr) != SQLITE_OK) {
      return out;
    }
    bool started = false;
    sqlite3_int64 after = std::numeric_limits<sqlite3_int64>::min();
    sqlite3_int64 skip = 1;
    for (int restarts = 0; restarts < 256; ++restarts) {
      sqlite3_bind_int64(scan.Get(), 1, after);
      int rc;
      while ((rc = sqlite3_step(scan.Get())) == SQLITE_ROW) {
        started = true;
        after = sqlite3_column_int64(scan.Get(), 0);
        skip = 1;
        if (sqlite3_column_type(scan.Get(), 1) != SQLITE_TEXT) continue;
        if (auto e = EntryOf(scan.Get(), std::string(ColumnText(scan.Get(), 1)), 2)) out.push_back(std::move(*e));
      }
      sqlite3_reset(scan.Get());
      if (rc == SQLITE_DONE) break;
      if (!started) {
        after = 0;
        started = true;
      }
      if (after > std::numeric_limits<sqlite3_int64>::max() - skip) break;
      after += skip;
      skip = skip > std::numeric_limits<sqlite3_int64>::max() / 2 ? skip : skip * 2;
    }
    return out;
  }

  void Close() {
    if (!db_) return;
    // The statements go before the connection they belong to.
    for (Statement* s : {&select_, &exists_, &upsert_, &delete_, &deleteAll_, &list_}) {
      sqlite3_finalize(s->Get());
      *s->Out() = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
  }

  std::string name_;
  sqlite3* db_ = nullptr;
  bool ready_ = false;  // the table is there and the statements are prepared
  Statement select_, exists_, upsert_, delete_, deleteAll_, list_;
};

// Renames `path` (and its -wal, -shm and -journal files) to "<path>.damaged-<UTC stamp>",
// never over another file; returns the new name.
std::string KeepAside(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string base = path + ".damaged-" + UtcStamp();
  std::string kept = base;
  for (int n = 2; fs::exists(kept) || fs::exists(kept + "-wal"); ++n) kept = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, kept, ec);
  if (ec)
    throw std::runtime_error("preference store '" + path + "': cannot keep it as '" + kept + "': " + ec.message());
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path + suffix)) fs::rename(path + suffix, kept + suffix, ec);
  }
  return kept;
}

}  // namespace

std::unique_ptr<PrefsStore> OpenSqlitePrefs(const std::string& path, const PrefsOpenOptions& options) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty() && !options.readOnly) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      throw std::runtime_error("preference store '" + path + "': cannot create folder '" + parent.string() +
                               "': " + ec.message());
    }
  }
  try {
    return std::make_unique<SqlitePrefsStore>(path, options);
  } catch (const UnusableFile& bad) {
    if (!options.recoverDamagedFile || options.readOnly) throw std::runtime_error(bad.what());
    const std::string kept = KeepAside(path);
    auto fresh = std::make_unique<SqlitePrefsStore>(path, options);
    std::string carried = "nothing could be read from it";
    if (!bad.Readable().empty()) {
      const std::string count = std::to_string(bad.Readable().size());
      try {
        fresh->PutAll(bad.Readable());
        carried = "its " + count + " readable entries were carried over";
      } catch (const std::exception& e) {
        carried = "its " + count + " readable entries could not be carried over (" + e.what() + ")";
      }
    }
    if (options.onRecovered) {
      options.onRecovered(std::string(bad.what()) + "; it was kept as '" + kept + "' and a fresh store started; " +
                          carried);
    }
    return fresh;
  } catch (const StoreError& e) {
    throw std::runtime_error(e.what());
  }
}

std::unique_ptr<PrefsStore> OpenMemoryPrefs() {
  return std::make_unique<SqlitePrefsStore>(":memory:", PrefsOpenOptions{});
}

}  // namespace engine
