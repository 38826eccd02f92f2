// The preference store in one SQLite table:
//
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
//                       kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),
//                       value)
//
// `value` holds an INTEGER, a REAL or a TEXT matching `kind`. Keys and values only ever reach
// SQLite as bound parameters of statements prepared once.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "engine/platform/prefs_store.h"

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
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
  explicit SqlitePrefsStore(const std::string& path) : name_(path) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      const std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error("preference store '" + name_ + "': cannot open: " + reason);
    }
    try {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, 2000);
      Exec("PRAGMA synchronous=FULL");
      // The first read of the file, before anything is written to it: a file that is no
      // SQLite database, or another program's database, is refused untouched.
      const bool empty = CheckLayout();
      // A committed write reaches the disk before it returns, and a crash mid-write leaves
      // the previous value.
      Exec("PRAGMA journal_mode=WAL");
      if (empty) Exec(kCreateTable);
      Prepare(select_, "SELECT kind, value FROM prefs WHERE key = ?1");
      Prepare(exists_, "SELECT 1 FROM prefs WHERE key = ?1");
      Prepare(upsert_,
              "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
              " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
      Prepare(delete_, "DELETE FROM prefs WHERE key = ?1");
      Prepare(deleteAll_, "DELETE FROM prefs");
      Prepare(list_, "SELECT key, kind, value FROM prefs ORDER BY key");
    } catch (...) {
      Close();
      throw;
    }
  }

  ~SqlitePrefsStore() override { Close(); }

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
    Use q(select_);
    if (!Find(*q, key, PrefKind::Int)) return defaultValue;
    return static_cast<int32_t>(sqlite3_column_int64(*q, 1));
  }

  float GetFloat(std::string_view key, float defaultValue) const override {
    Use q(select_);
    if (!Find(*q, key, PrefKind::Float)) return defaultValue;
    return ColumnFloat(*q, 1);
  }

  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    Use q(select_);
    if (!Find(*q, key, PrefKind::String)) return std::string(defaultValue);
    return std::string(ColumnText(*q, 1));
  }

  void SetInt(std::string_view key, int32_t value) override {
    Use q(upsert_);
    BindKeyAndKind(*q, key, PrefKind::Int);
    Check(sqlite3_bind_int64(*q, 3, value), "bind");
    StepDone(*q, "write");
  }

  void SetFloat(std::string_view key, float value) override {
    Use q(upsert_);
    BindKeyAndKind(*q, key, PrefKind::Float);
    Check(sqlite3_bind_double(*q, 3, static_cast<double>(value)), "bind");
    StepDone(*q, "write");
  }

  void SetString(std::string_view key, std::string_view value) override {
    Use q(upsert_);
    BindKeyAndKind(*q, key, PrefKind::String);
    BindText(*q, 3, value);
    StepDone(*q, "write");
  }

  bool HasKey(std::string_view key) const override {
    Use q(exists_);
    BindText(*q, 1, key);
    return StepRow(*q, "read");
  }

  void DeleteKey(std::string_view key) override {
    Use q(delete_);
    BindText(*q, 1, key);
    StepDone(*q, "delete");
  }

  void DeleteAll() override {
    Use q(deleteAll_);
    StepDone(*q, "delete");
  }

  std::vector<PrefEntry> List() const override {
    Use q(list_);
    std::vector<PrefEntry> out;
    while (StepRow(*q, "read")) {
      const auto kind = KindFromName(ColumnText(*q, 1));
      if (!kind) continue;  // the CHECK constraint keeps other kinds out
      PrefEntry e{std::string(ColumnText(*q, 0)), *kind, {}};
      switch (*kind) {
        case PrefKind::Int:
          e.value = std::to_string(sqlite3_column_int64(*q, 2));
          break;
        case PrefKind::Float:
          e.value = FloatText(ColumnFloat(*q, 2));
          break;
        case PrefKind::String:
          e.value = std::string(ColumnText(*q, 2));
          break;
      }
      out.push_back(std::move(e));
    }
    return out;
  }

 private:
  [[noreturn]] void Fail(std::string_view what, int rc) const {
    const std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if ((rc & 0xff) == SQLITE_NOTADB) {
      throw std::runtime_error("preference store '" + name_ + "': the file is not a SQLite database (" + reason + ")");
    }
    throw std::runtime_error("preference store '" + name_ + "': " + std::string(what) + " failed: " + reason);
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

  // True for a new (empty) database; otherwise it must hold exactly the table above.
  bool CheckLayout() {
    Statement tables;
    Prepare(tables, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    std::vector<std::string> names;
    {
      Use q(tables);
      while (StepRow(*q, "read schema")) names.emplace_back(ColumnText(*q, 0));
    }
    if (names.empty()) return true;
    const std::string layoutError = "preference store '" + name_ + "': the database has a different table layout";
    if (names.size() != 1 || names[0] != "prefs") {
      throw std::runtime_error(layoutError + " (expected the single table 'prefs')");
    }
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
  Statement select_, exists_, upsert_, delete_, deleteAll_, list_;
};

}  // namespace

std::unique_ptr<PrefsStore> OpenSqlitePrefs(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      throw std::runtime_error("preference store '" + path + "': cannot create folder '" + parent.string() +
                               "': " + ec.message());
    }
  }
  return std::make_unique<SqlitePrefsStore>(path);
}

std::unique_ptr<PrefsStore> OpenMemoryPrefs() { return std::make_unique<SqlitePrefsStore>(":memory:"); }

}  // namespace engine
