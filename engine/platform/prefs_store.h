#pragma once
// The device preference store: text keys mapped to one integer, float or text each,
// kept on the device's storage.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefKind { Int, Float, String };

struct PrefEntry {
  std::string key;
  PrefKind kind;
  std::string value;  // the value as text (integers and floats in decimal)
};

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  // A key holding another kind of value reads as absent for these getters.
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // The entry under `key`, whatever its kind; nullopt when the key is absent.
  virtual std::optional<PrefEntry> Entry(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every entry, sorted by key.
  virtual std::vector<PrefEntry> List() const = 0;
};

struct PrefsOpenOptions {
  // A file that is no SQLite database, or a store that fails its check at open (damaged
  // pages), is renamed to "<path>.damaged-<UTC stamp>" (its -wal and -shm files with it),
  // never changed or deleted, and a fresh store is made at `path` holding every entry that
  // could still be read from it. `onRecovered` gets one line naming the kept file. Without
  // this, such a file is refused with an error and left as it is. Another program's
  // database is always refused untouched.
  bool recoverDamagedFile = false;
  std::function<void(const std::string&)> onRecovered;
  // Opens the file read-only: reads work, every write fails as on a store that refuses writes.
  bool readOnly = false;
  // When not 0, the file may grow to at most this many pages (SQLite's max_page_count):
  // writes that need more fail as on a full disk.
  int64_t maxPageCount = 0;
};

// A store in one SQLite file. Every write is its own committed transaction, so a crash
// never leaves a half-written value. Throws std::runtime_error when the file cannot be
// opened or is not a preference store.
//
// A store that cannot be written (a full disk, a read-only file) still opens: reads give
// what the file holds (nothing when it could not even be set up), and each write tries
// again and throws std::runtime_error naming what failed and why ("disk full", "the file
// refuses writes") when it fails.
std::unique_ptr<PrefsStore> OpenSqlitePrefs(const std::string& path, const PrefsOpenOptions& options = {});

// The same store kept in memory (tests, tools).
std::unique_ptr<PrefsStore> OpenMemoryPrefs();

// The player's data folder: $XDG_DATA_HOME/pinball, else ~/.local/share/pinball.
std::string DefaultDataFolder();
// DefaultDataFolder() + "/prefs.sqlite"
std::string DefaultPrefsPath();

}  // namespace engine
