#pragma once
// The device preference store: text keys mapped to one integer, float or text each,
// kept on the device's storage.

#include <cstdint>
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
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every entry, sorted by key.
  virtual std::vector<PrefEntry> List() const = 0;
};

// A store in one SQLite file. Every write is its own committed transaction, so a crash
// never leaves a half-written value. Throws std::runtime_error when the file cannot be
// opened or is not a preference store.
std::unique_ptr<PrefsStore> OpenSqlitePrefs(const std::string& path);

// The same store kept in memory (tests, tools).
std::unique_ptr<PrefsStore> OpenMemoryPrefs();

// The player's data folder: $XDG_DATA_HOME/pinball, else ~/.local/share/pinball.
std::string DefaultDataFolder();
// DefaultDataFolder() + "/prefs.sqlite"
std::string DefaultPrefsPath();

}  // namespace engine
