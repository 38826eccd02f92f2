/*
 * Tests the preference store, a map from text keys to int, float or string values, kept in memory
 * or in a SQLite file. The behaviour tests run on both kinds through one fixture, and the file
 * tests cover what a file adds: reopening, commits, refusal of foreign files, failing writes and
 * recovery from damage. Helpers make or spoil files with SQLite itself or by writing raw bytes,
 * and the tests compare the bytes before and after to show what an open changed. Files must be
 * closed before they are spoilt or compared, so several helpers open a store for a single
 * statement. The path tests change environment variables and put them back.
 */
#include "engine/platform/prefs_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path MakeTempFolder() {
  // mkdtemp replaces the X characters in place with a unique ending, so it needs a writable
  // buffer, and the string holds the real folder name afterwards.
  std::string pattern = (fs::temp_directory_path() / "prefs_store_test.XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

void WriteFile(const std::string& path, const std::string& content) {
  // The temporary stream is destroyed at the end of the statement, so the content is written out
  // and the file closed on return.
  std::ofstream(path, std::ios::binary) << content;
}

// Runs SQL on a file with SQLite itself, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before SQLite's buffer is freed, and the result is asserted after the
  // close, so a failing statement does not leave the connection open.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The message of the std::runtime_error that opening `path` throws (nullopt: none).
std::optional<std::string> OpenError(const std::string& path) {
  try {
    // The returned store is dropped at once, so a successful open is closed again before the
    // caller looks at the file.
    engine::OpenSqlitePrefs(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return std::nullopt;
}

// A fresh folder under the system's temporary folder, removed with its content afterwards.
class PrefsStoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTempFolder(); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

// Both stores run through the same code; the behaviour tests run on each.
class PrefsStoreBehaviour : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the store: true for a file, false for memory. For memory folder_ stays
  // empty, which tells TearDown that there is nothing to remove.
  void SetUp() override {
    if (GetParam()) {
      folder_ = MakeTempFolder();
      store_ = engine::OpenSqlitePrefs((folder_ / "prefs.sqlite").string());
    } else {
      store_ = engine::OpenMemoryPrefs();
    }
  }
  void TearDown() override {
    // The store is closed before its folder goes, so that no open connection loses its files.
    store_.reset();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  std::unique_ptr<engine::PrefsStore> store_;
  fs::path folder_;
};

TEST_P(PrefsStoreBehaviour, AbsentKeysGiveTheDefaults) {
  EXPECT_EQ(store_->GetInt("missing"), 0);
  EXPECT_EQ(store_->GetInt("missing", -4), -4);
  EXPECT_EQ(store_->GetFloat("missing"), 0.0f);
  EXPECT_EQ(store_->GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store_->GetString("missing"), "");
  EXPECT_EQ(store_->GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(store_->HasKey("missing"));
}

TEST_P(PrefsStoreBehaviour, ValuesReadBackExactly) {
  store_->SetInt("min", INT32_MIN);
  store_->SetInt("max", INT32_MAX);
  store_->SetFloat("third", 1.0f / 3.0f);
  // 1e-45f rounds to the smallest positive float, a subnormal, which is lost if the value passes
  // through a text with too few digits or is flushed to zero.
  store_->SetFloat("tiny", 1e-45f);
  store_->SetFloat("inf", -INFINITY);
  store_->SetFloat("nan", NAN);
  // Text with a NUL byte, quotes, SQL and non-ASCII characters.
  const std::string tricky = std::string("a\0b", 3) + " 'quoted' \"x\"; DROP TABLE prefs; -- \u00fc";
  // The text was built with an explicit length of 3 for its first part; without it, the string
  // would end at the NUL byte.
  store_->SetString("text", tricky);
  store_->SetString("empty", "");

  EXPECT_EQ(store_->GetInt("min"), INT32_MIN);
  EXPECT_EQ(store_->GetInt("max"), INT32_MAX);
  EXPECT_EQ(store_->GetFloat("third"), 1.0f / 3.0f);
  EXPECT_EQ(store_->GetFloat("tiny"), 1e-45f);
  EXPECT_EQ(store_->GetFloat("inf"), -INFINITY);
  // NaN is unequal to itself, hence isnan. SQLite turns a NaN bound as a double into NULL, and the
  // default of 1.0f shows if the entry is then taken for an absent one.
  EXPECT_TRUE(std::isnan(store_->GetFloat("nan", 1.0f)));
  EXPECT_EQ(store_->GetString("text"), tricky);
  // The empty text is a value, not an absent key.
  EXPECT_TRUE(store_->HasKey("empty"));
  EXPECT_EQ(store_->GetString("empty", "fallback"), "");
}

TEST_P(PrefsStoreBehaviour, KeysAreExactText) {
  // Keys that would change a statement built from text, and keys differing only in case.
  const std::string keys[] = {"'", "a' OR '1'='1", "%", "_", "Key", "key", "", "ключ"};
  // Values start at 1 because 0 is what an absent key gives. If two keys were taken for the same
  // one, the later value would show under the earlier key.
  for (size_t i = 0; i < std::size(keys); ++i) store_->SetInt(keys[i], static_cast<int>(i) + 1);
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(store_->GetInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
  EXPECT_EQ(store_->List().size(), std::size(keys));
}

TEST_P(PrefsStoreBehaviour, AGetterOfAnotherKindReadsAsAbsent) {
  store_->SetInt("i", 7);
  store_->SetFloat("f", 1.5f);
  store_->SetString("s", "12");
  // Nothing is converted between kinds: the int 7 is not read as 7.0, nor the text "12" as 12. The
  // caller gets its default although HasKey still says true.
  EXPECT_EQ(store_->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store_->GetString("i", "none"), "none");
  EXPECT_EQ(store_->GetInt("f", -1), -1);
  EXPECT_EQ(store_->GetString("f", "none"), "none");
  EXPECT_EQ(store_->GetInt("s", -1), -1);
  EXPECT_EQ(store_->GetFloat("s", -1.0f), -1.0f);
  EXPECT_TRUE(store_->HasKey("i") && store_->HasKey("f") && store_->HasKey("s"));
}

TEST_P(PrefsStoreBehaviour, ASetReplacesValueAndKind) {
  store_->SetString("k", "text");
  store_->SetInt("k", 3);
  EXPECT_EQ(store_->GetInt("k"), 3);
  EXPECT_EQ(store_->GetString("k", "gone"), "gone");
  // One entry must remain, so setting another kind replaces the old entry and does not add a
  // second beside it.
  ASSERT_EQ(store_->List().size(), 1u);
  EXPECT_EQ(store_->List()[0].kind, engine::PrefKind::Int);
}

TEST_P(PrefsStoreBehaviour, ListGivesEveryEntrySortedWithDecimalText) {
  store_->SetString("b", "two");
  store_->SetFloat("c", 0.1f);
  store_->SetInt("a", -12);
  // The keys went in as b, c, a, so the order checked below comes from sorting. 0.1f is not
  // exactly 0.1; its text must still be the short "0.1", without the digits a wider type would
  // show.
  const auto entries = store_->List();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].kind, engine::PrefKind::Int);
  EXPECT_EQ(entries[0].value, "-12");
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_EQ(entries[1].kind, engine::PrefKind::String);
  EXPECT_EQ(entries[1].value, "two");
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_EQ(entries[2].kind, engine::PrefKind::Float);
  EXPECT_EQ(entries[2].value, "0.1");
}

TEST_P(PrefsStoreBehaviour, DeleteKeyAndDeleteAll) {
  store_->SetInt("a", 1);
  store_->SetInt("b", 2);
  store_->DeleteKey("a");
  // Deleting an absent key has to pass without an error and leave the other entries alone.
  store_->DeleteKey("never there");
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->GetInt("b"), 2);
  store_->DeleteAll();
  EXPECT_TRUE(store_->List().empty());
  store_->SetInt("a", 5);  // the store works on after being emptied
  EXPECT_EQ(store_->GetInt("a"), 5);
}

// The function gives the instances the names Memory and File in place of the default index
// numbers.
INSTANTIATE_TEST_SUITE_P(MemoryAndFile, PrefsStoreBehaviour, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_F(PrefsStoreFileTest, AReopenedStoreKeepsItsValues) {
  const std::string path = PathOf("nested/folders/prefs.sqlite");  // parents are made
  {
    // The inner scope closes the store, so the values checked afterwards come from the file.
    auto store = engine::OpenSqlitePrefs(path);
    store->SetInt("LevelIndex", 4);
    store->SetFloat("Volume", 0.75f);
    store->SetString("LevelInfo", R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
    store->SetInt("Deleted", 1);
    store->DeleteKey("Deleted");
  }
  auto reopened = engine::OpenSqlitePrefs(path);
  EXPECT_EQ(reopened->GetInt("LevelIndex"), 4);
  EXPECT_EQ(reopened->GetFloat("Volume"), 0.75f);
  EXPECT_EQ(reopened->GetString("LevelInfo"), R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
  EXPECT_FALSE(reopened->HasKey("Deleted"));
}

TEST_F(PrefsStoreFileTest, AWriteIsCommittedAtOnce) {
  // Another connection sees each write as soon as it returns, with the first still open.
  const std::string path = PathOf("prefs.sqlite");
  auto writer = engine::OpenSqlitePrefs(path);
  // Both connections stay open on the same file. The second round changes value and kind of a key
  // the reader has already read, so a reader that kept its first answer would fail.
  auto reader = engine::OpenSqlitePrefs(path);
  writer->SetInt("a", 1);
  EXPECT_EQ(reader->GetInt("a"), 1);
  writer->SetString("a", "x");
  EXPECT_EQ(reader->GetString("a"), "x");
}

TEST_F(PrefsStoreFileTest, FilesThatAreNoPreferenceStoreAreRefusedByName) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  // The first file lacks a SQLite header. The other two are sound databases: one has no prefs
  // table, the other a prefs table with two columns where the store's own has three.
  const Case cases[] = {
      {"text.sqlite", [](const auto& p) { WriteFile(p, std::string(4096, 'x')); }, "not a SQLite database"},
      {"other.sqlite", [](const auto& p) { RunSql(p, "CREATE TABLE scores (name TEXT, points INT)"); },
       "different table layout"},
      {"columns.sqlite", [](const auto& p) { RunSql(p, "CREATE TABLE prefs (key TEXT, value TEXT)"); },
       "different table layout"},
  };
  for (const auto& c : cases) {
    const std::string path = PathOf(c.name);
    c.make(path);
    // The time is taken after the file is made, so a later one means that the refused open wrote
    // to it.
    const auto before = fs::last_write_time(path);
    const auto error = OpenError(path);
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_NE(error->find(path), std::string::npos) << *error;
    EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
    EXPECT_EQ(fs::last_write_time(path), before) << c.name << " was changed";
  }
}

TEST_F(PrefsStoreFileTest, AnEmptyFileBecomesAStore) {
  const std::string path = PathOf("empty.sqlite");
  // SQLite takes a file of zero length for an empty database, so this one is filled with a new
  // store and not refused like the text file above.
  WriteFile(path, "");
  EXPECT_FALSE(OpenError(path).has_value());
  EXPECT_FALSE(OpenError(path).has_value());  // and opens again as one
}

TEST_F(PrefsStoreFileTest, AFolderThatCannotBeMadeIsAnError) {
  // A plain file stands where the parent folder should be, so making the folder fails whatever
  // rights the test runs with.
  WriteFile(PathOf("file"), "x");
  const auto error = OpenError(PathOf("file/prefs.sqlite"));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(PathOf("file/prefs.sqlite")), std::string::npos) << *error;
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope. The name is kept as a bare pointer, so it
  // must outlive this object; the string literals used here do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefsPaths, DataFolderFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  // A trailing slash must not be doubled in the result. An unset, empty or relative XDG_DATA_HOME
  // falls back to .local/share under HOME.
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/pinball"},
      {"/data/xdg/", "/home/p", "/data/xdg/pinball"},
      {nullptr, "/home/p", "/home/p/.local/share/pinball"},
      {"", "/home/p", "/home/p/.local/share/pinball"},              // empty: ignored
      {"relative/dir", "/home/p", "/home/p/.local/share/pinball"},  // relative: ignored
  };
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    // The null of the unset case is replaced for the message because a null char pointer must not
    // be streamed.
    EXPECT_EQ(engine::DefaultDataFolder(), c.folder) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(engine::DefaultPrefsPath(), std::string(c.folder) + "/prefs.sqlite");
  }
}

}  // namespace

namespace {

// Reads the whole file; the empty braces stand for the end iterator. A file that cannot be opened
// gives an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store with its progress record and enough other entries that its key index spans many
// pages; closed, so that everything is in the main file.
void MakeStoreWithEntries(const std::string& path) {
  engine::OpenSqlitePrefs(path)->SetString("LevelInfo", R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
  // The recursion counts from 0 to 399 and adds 400 entries, filler.0 to filler.399, each with a
  // value of 40 digits. With the record set above, the store holds 401.
  RunSql(path,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399)"
         " INSERT INTO prefs SELECT 'filler.' || i, 'string', printf('%040d', i) FROM n");
}

// Overwrites page `page` (1-based) of the file with garbage.
void SpoilPage(const std::string& path, int64_t page, int pageSize) {
  // Opening for both reading and writing keeps the existing content; writing alone would empty the
  // file first.
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  // Pages count from 1: with pages of 4096 bytes, page 3 starts at byte 8192.
  f.seekp((page - 1) * pageSize);
  const std::string garbage(pageSize, '\x5a');
  f.write(garbage.data(), garbage.size());
}

// Page size and the key index's first page, read with SQLite itself.
std::pair<int, int64_t> IndexRootPage(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT (SELECT page_size FROM pragma_page_size), rootpage FROM sqlite_master"
                     " WHERE type = 'index' AND tbl_name = 'prefs'",
                     -1, &stmt, nullptr);
  // The pair stays {0, 0} when the table has no index, which cannot be mistaken for a result
  // because SQLite pages start at 1.
  std::pair<int, int64_t> out{0, 0};
  if (sqlite3_step(stmt) == SQLITE_ROW) out = {sqlite3_column_int(stmt, 0), sqlite3_column_int64(stmt, 1)};
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// Lists the files that recovery set aside, known by ".damaged-" in their name. The -wal and -shm
// companions are left out so that one recovery counts as one file. Subfolders are not searched.
std::vector<fs::path> KeptFiles(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".damaged-") != std::string::npos &&
        e.path().filename().string().find("-wal") == std::string::npos &&
        e.path().filename().string().find("-shm") == std::string::npos)
      out.push_back(e.path());
  return out;
}

}  // namespace

TEST_F(PrefsStoreFileTest, AStoreThatCannotBeWrittenStillOpensReadsAndSaysWhyEachWriteFails) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> prepare;
    engine::PrefsOpenOptions options;
    const char* reason;
    bool holdsRecord;
  };
  auto makeStore = [](const std::string& p) { engine::OpenSqlitePrefs(p)->SetString("LevelInfo", "kept"); };
  engine::PrefsOpenOptions full;
  // A limit of one page leaves no room for a table, so writes fail as on a full disk without
  // filling one.
  full.maxPageCount = 1;
  engine::PrefsOpenOptions readOnly;
  readOnly.readOnly = true;
  const Case cases[] = {
      {"fresh store on a full disk", [](const std::string&) {}, full, "disk full", false},
      {"store opened read-only", makeStore, readOnly, "the file refuses writes", true},
      // A file written by a later SQLite format that this one may read but not write.
      {"store of a later write format",
       [&](const std::string& p) {
         makeStore(p);
         // Leaving write-ahead logging folds the log into the main file, so the header byte
         // patched next is the one the next open reads.
         RunSql(p, "PRAGMA journal_mode=DELETE");
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         // Byte 18 of a SQLite header is the write version and byte 19 the read version. Raising
         // just the first makes the file read-only for SQLite while its content stays readable.
         f.seekp(18);
         f.put('\x03');
       },
       {},
       "the file refuses writes",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf(std::string(c.name) + ".sqlite");
    c.prepare(path);
    std::unique_ptr<engine::PrefsStore> store;
    // Opening must succeed even where the table cannot be created; the failure belongs to the
    // writes below.
    ASSERT_NO_THROW(store = engine::OpenSqlitePrefs(path, c.options));
    EXPECT_EQ(store->GetString("LevelInfo"), c.holdsRecord ? "kept" : "");
    for (int attempt = 0; attempt < 2; ++attempt) {  // every write tries again
      try {
        store->SetString("LevelInfo", "new");
        // Reached when SetString returns normally, so a write that is silently lost fails the
        // test.
        ADD_FAILURE() << "the write did not fail";
      } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("write of \"LevelInfo\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        // The message must give the specific reason; a general I/O error would not tell the user
        // what to do.
        EXPECT_EQ(message.find("I/O error"), std::string::npos) << message;
      }
    }
    // After the failed writes the old value still reads back, so "new" must not linger in the
    // store.
    EXPECT_EQ(store->GetString("LevelInfo"), c.holdsRecord ? "kept" : "");
  }
}

TEST_F(PrefsStoreFileTest, ADamagedStoreIsKeptAsideAndWhatCanBeReadCarriedIntoAFreshOne) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"spoilt key index",
       [](const std::string& p) {
         const auto [pageSize, root] = IndexRootPage(p);
         ASSERT_GT(root, 0);
         // Only the index is hit. The rows lie in the table's own pages and can still be read by
         // going through the table without it.
         SpoilPage(p, root, pageSize);
       }},
      {"lost last pages",
       [](const std::string& p) {
         const auto [pageSize, root] = IndexRootPage(p);
         // Cuts three pages off the end, 12288 bytes with pages of 4096, while the header still
         // counts them.
         fs::resize_file(p, fs::file_size(p) - 3 * pageSize);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = folder_ / c.name;
    fs::create_directories(folder);
    const std::string path = (folder / "prefs.sqlite").string();
    MakeStoreWithEntries(path);
    c.damage(path);
    // The bytes are taken before any open, as the reference for both the refusal and the file kept
    // aside.
    const std::string damagedBytes = ReadBytes(path);

    // Tools refuse it and leave it as it is.
    const auto refusal = OpenError(path);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("damaged"), std::string::npos) << *refusal;
    EXPECT_EQ(ReadBytes(path), damagedBytes);

    std::vector<std::string> lines;
    engine::PrefsOpenOptions options;
    // Recovery has to be asked for; the same path was refused just above with the default options.
    options.recoverDamagedFile = true;
    options.onRecovered = [&](const std::string& line) { lines.push_back(line); };
    auto store = engine::OpenSqlitePrefs(path, options);
    const auto kept = KeptFiles(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0].string()), damagedBytes);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(kept[0].string()), std::string::npos) << lines[0];
    // The progress record, in the first page of the table, is read without the index.
    EXPECT_EQ(store->GetString("LevelInfo"), R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
    const auto entries = store->List();
    // The bound is far below the 401 entries written because rows on lost pages cannot come back.
    EXPECT_GT(entries.size(), 100u);
    store->SetString("LevelInfo", "next");
    // Closes the store first, so that the next open examines the file afresh.
    store.reset();
    // The fresh store is sound: it opens without another recovery and has each key once.
    lines.clear();
    store = engine::OpenSqlitePrefs(path, options);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(store->GetString("LevelInfo"), "next");
    // The count is unchanged because setting LevelInfo replaced the recovered entry; a duplicate
    // key would raise it.
    EXPECT_EQ(store->List().size(), entries.size());
  }
}

TEST_F(PrefsStoreFileTest, AFileThatIsNoDatabaseIsKeptAsideByteForByteButAnotherProgramsDatabaseIsRefused) {
  std::string header;
  {
    const std::string real = PathOf("real.sqlite");
    MakeStoreWithEntries(real);
    // 60 bytes keep the signature at the start but stop short of SQLite's 100-byte header, so the
    // file looks like a database and is not one.
    header = ReadBytes(real).substr(0, 60);
  }
  std::string noise(5000, '\0');
  // The bytes come from a formula, 13 then 151 and so on, so each run tests the same noise.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  const std::pair<const char*, std::string> cases[] = {{"random bytes", noise}, {"truncated header", header}};
  engine::PrefsOpenOptions options;
  options.recoverDamagedFile = true;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const fs::path folder = folder_ / name;
    fs::create_directories(folder);
    const std::string path = (folder / "prefs.sqlite").string();
    WriteFile(path, bytes);
    EXPECT_TRUE(OpenError(path).has_value());
    EXPECT_EQ(ReadBytes(path), bytes);
    std::vector<std::string> lines;
    // The options are shared by the cases, so the callback is set anew to write into this round's
    // lines.
    options.onRecovered = [&](const std::string& line) { lines.push_back(line); };
    auto store = engine::OpenSqlitePrefs(path, options);
    store->SetInt("a", 1);
    const auto kept = KeptFiles(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0].string()), bytes);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(kept[0].string()), std::string::npos) << lines[0];
  }
  const std::string other = PathOf("other.sqlite");
  RunSql(other, "CREATE TABLE scores (name TEXT, points INT)");
  const std::string before = ReadBytes(other);
  // The last callback refers to a vector that ended with the loop, so it is cleared before the
  // options are used again.
  options.onRecovered = nullptr;
  // Recovery is still switched on, yet a sound database of another program must be refused and
  // left in place, not moved aside.
  EXPECT_THROW(engine::OpenSqlitePrefs(other, options), std::runtime_error);
  EXPECT_EQ(ReadBytes(other), before);
  // The files kept by the two cases above lie in subfolders, which KeptFiles does not enter, so
  // this looks at other.sqlite's folder alone.
  EXPECT_TRUE(KeptFiles(folder_).empty());
}
