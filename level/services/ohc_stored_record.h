#pragma once
// One record of the level template kept as JSON text under its key (the progress record
// under "LevelInfo", the player record under "UserInfo").
//
// A value under the key that is not a readable record, whatever its form (text that is not
// JSON for the record, a member that does not fit, values the game never writes, a number
// stored instead of text), is never overwritten: it is copied, with its kind, to
// "<key>.corrupt.<UTC stamp>" and reads as no record. The last kCorruptCopiesKept copies are
// kept, older ones are dropped. When the copy cannot be written (a store that refuses
// writes), it is made before the next write of the record, and that write waits for it.
//
//   OhcStoredRecord<OhcLevelInfoEntity> stored("LevelInfo");
//   auto read = stored.Read([](const OhcLevelInfoEntity& r) { return r.FakeLevelIndex >= 0; });
//   if (!read.record) ...;  // read.problem / read.keptKey say why and where it went
//   stored.Write(record);   // throws std::runtime_error when the store refuses it

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/prefs/orv_prefs.h"
#include "engine/data/record.h"
#include "engine/platform/prefs_store.h"

// Keeps a copy of `entry` (the value under `key`) under "<key>.corrupt.<UTC stamp>" and drops
// all but the newest `keep` copies; returns the copy's key. Throws when the store refuses it.
std::string OhcKeepCorruptEntry(const std::string& key, const engine::PrefEntry& entry, size_t keep);

template <engine::Record T>
class OhcStoredRecord {
 public:
  static constexpr size_t kCorruptCopiesKept = 10;

  struct ReadResult {
    std::optional<T> record;  // none: absent, or unreadable (then `problem` is set)
    std::string problem;      // why the stored value is no record
    std::string keptKey;      // where it was kept; empty while the copy is still to be made
    std::string keepError;    // why the copy could not be made yet
  };

  explicit OhcStoredRecord(std::string key) : key_(std::move(key)) {}
  const std::string& Key() const { return key_; }

  // Reads the record; `valid` (when given) refuses records holding values the game never writes.
  ReadResult Read(const std::function<bool(const T&)>& valid = {}) {
    ReadResult out;
    unkept_.reset();
    const std::optional<engine::PrefEntry> entry = OrvPrefs::Store().Entry(key_);
    if (!entry) return out;
    try {
      if (entry->kind != engine::PrefKind::String) {
        throw std::runtime_error(std::string("it holds the ") +
                                 (entry->kind == engine::PrefKind::Int ? "integer " : "number ") + entry->value +
                                 ", not a record");
      }
      if (entry->value.empty()) return out;
      const engine::Json json = engine::Json::parse(entry->value);
      if (json.is_null()) return out;
      T obj{};
      engine::RecordBuilder<T>::FromRecordJsonValue(json, obj);
      if (valid && !valid(obj)) throw std::runtime_error("it holds values the game never writes");
      out.record = std::move(obj);
    } catch (const std::exception& e) {
      out.record.reset();
      out.problem = e.what();
      try {
        out.keptKey = OhcKeepCorruptEntry(key_, *entry, kCorruptCopiesKept);
      } catch (const std::exception& keepError) {
        out.keepError = keepError.what();
        unkept_ = entry;
      }
    }
    return out;
  }

  // Writes the record, after the copy of an unreadable one that could not be made yet.
  void Write(const T& value) {
    if (unkept_) {
      OhcKeepCorruptEntry(key_, *unkept_, kCorruptCopiesKept);
      unkept_.reset();
    }
    OrvPrefs::SetString(key_, engine::ToRecordJson(value));
  }

 private:
  std::string key_;
  std::optional<engine::PrefEntry> unkept_;
};
