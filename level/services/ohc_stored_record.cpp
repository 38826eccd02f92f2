/*
 * Sets a damaged preference value aside under a time-stamped key, then prunes old copies. The
 * stamp's fixed-width form lets a plain text sort stand for age.
 */
#include "level/services/ohc_stored_record.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <vector>

namespace {

// UTC time with microseconds, in a form that sorts as it runs: 20261225T051500.123456Z.
std::string UtcStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Keeps only the part below one second; the zero padding below turns 42 into 000042, which keeps
  // text order equal to time order.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%dT%H%M%S", &utc);
  char out[48];
  std::snprintf(out, sizeof out, "%s.%06lldZ", date, static_cast<long long>(micros));
  return out;
}

}  // namespace

std::string OhcKeepCorruptEntry(const std::string& key, const engine::PrefEntry& entry, size_t keep) {
  engine::PrefsStore& store = OrvPrefs::Store();
  const std::string prefix = key + ".corrupt.";
  std::string copyKey = prefix + UtcStamp();
  // If the key is taken, a fresh stamp with "-2", "-3" and so on is tried, so no earlier copy is
  // overwritten.
  for (int n = 2; store.HasKey(copyKey); ++n) copyKey = prefix + UtcStamp() + "-" + std::to_string(n);
  switch (entry.kind) {
    case engine::PrefKind::Int: {
      int32_t v = 0;
      std::from_chars(entry.value.data(), entry.value.data() + entry.value.size(), v);
      store.SetInt(copyKey, v);
      break;
    }
    case engine::PrefKind::Float: {
      // Stays NaN if the text cannot be parsed as a number.
      float v = std::numeric_limits<float>::quiet_NaN();
      std::from_chars(entry.value.data(), entry.value.data() + entry.value.size(), v);
      store.SetFloat(copyKey, v);
      break;
    }
    case engine::PrefKind::String:
      store.SetString(copyKey, entry.value);
      break;
  }
  std::vector<std::string> copies;
  for (const auto& e : store.List())
    if (e.key.starts_with(prefix)) copies.push_back(e.key);
  std::sort(copies.begin(), copies.end());
  // Runs after the new copy is written. With 12 copies and keep at 10, indexes 0 and 1, the
  // oldest, go; adding keep to i avoids unsigned underflow when there are fewer copies.
  for (size_t i = 0; i + keep < copies.size(); ++i) store.DeleteKey(copies[i]);
  return copyKey;
}
