#pragma once
// Typed access to the device preference store. Besides the store's integers, floats and
// texts it keeps bools (integer 1 or 0), date-times (round-trip text), time spans
// (constant-form text) and enumeration values (member name). Every operation is one read
// or one write on the store of the current application; nothing is cached.
//
// Every operation takes a text key, or a key of another type turned into text by KeyText:
// an enumeration value by its member name (OhcPrefKeys::LevelInfo is "LevelInfo"), a number
// in decimal, a value with ToString() by that.
//
// Stored date-time or time-span text that does not parse throws std::invalid_argument, and
// so does stored enumeration text that names no member.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/data/enum.h"
#include "engine/platform/date_time.h"
#include "engine/platform/prefs_store.h"

// A key that is not text but has a text form. Enumerations need named members: their number
// would be a key no one means.
template <class K>
concept OrvPrefsKey = !std::convertible_to<const K&, std::string_view> &&
                      (engine::NamedEnum<K> || std::is_arithmetic_v<K> ||
                       requires(const K& k) {
                         { k.ToString() } -> std::convertible_to<std::string>;
                       } ||
                       (!std::is_enum_v<K> && requires(std::ostream & os, const K& k) { os << k; }));

class OrvPrefs {
 public:
  OrvPrefs() = delete;

  // The store every operation reads and writes: the current application's.
  static engine::PrefsStore& Store();

  // The key text of a non-text key.
  template <OrvPrefsKey K>
  static std::string KeyText(const K& key);

  // The store's own operations.
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetInt(std::string_view key, int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // Present: the stored integer is not 0. Absent, or holding another kind: defaultValue.
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);

  // Empty or absent text: defaultValue; otherwise the parsed value, keeping its kind.
  static engine::DateTime GetDateTime(std::string_view key, engine::DateTime defaultValue);
  static void SetDateTime(std::string_view key, engine::DateTime value);

  // Empty or absent text: defaultValue; otherwise the parsed span.
  static engine::TimeSpan GetTimeSpan(std::string_view key, engine::TimeSpan defaultValue);
  static void SetTimeSpan(std::string_view key, engine::TimeSpan value);

  // Empty or absent text: defaultValue; otherwise the member of that exact name, or the
  // value of that decimal number. Other text throws std::invalid_argument.
  template <engine::NamedEnum E>
  static E GetEnum(std::string_view key, E defaultValue);
  // The member name; a value without a member is written as its decimal number.
  template <engine::NamedEnum E>
  static void SetEnum(std::string_view key, E value);

  // The same with a key of another type.
  template <OrvPrefsKey K>
  static int32_t GetInt(const K& key, int32_t defaultValue = 0) {
    return GetInt(KeyText(key), defaultValue);
  }
  template <OrvPrefsKey K>
  static void SetInt(const K& key, int32_t value) {
    SetInt(KeyText(key), value);
  }
  template <OrvPrefsKey K>
  static float GetFloat(const K& key, float defaultValue = 0.0f) {
    return GetFloat(KeyText(key), defaultValue);
  }
  template <OrvPrefsKey K>
  static void SetFloat(const K& key, float value) {
    SetFloat(KeyText(key), value);
  }
  template <OrvPrefsKey K>
  static std::string GetString(const K& key, std::string_view defaultValue = {}) {
    return GetString(KeyText(key), defaultValue);
  }
  template <OrvPrefsKey K>
  static void SetString(const K& key, std::string_view value) {
    SetString(KeyText(key), value);
  }
  template <OrvPrefsKey K>
  static bool HasKey(const K& key) {
    return HasKey(KeyText(key));
  }
  template <OrvPrefsKey K>
  static void DeleteKey(const K& key) {
    DeleteKey(KeyText(key));
  }
  template <OrvPrefsKey K>
  static bool GetBool(const K& key, bool defaultValue) {
    return GetBool(KeyText(key), defaultValue);
  }
  template <OrvPrefsKey K>
  static void SetBool(const K& key, bool value) {
    SetBool(KeyText(key), value);
  }
  template <OrvPrefsKey K>
  static engine::DateTime GetDateTime(const K& key, engine::DateTime defaultValue) {
    return GetDateTime(KeyText(key), defaultValue);
  }
  template <OrvPrefsKey K>
  static void SetDateTime(const K& key, engine::DateTime value) {
    SetDateTime(KeyText(key), value);
  }
  template <OrvPrefsKey K>
  static engine::TimeSpan GetTimeSpan(const K& key, engine::TimeSpan defaultValue) {
    return GetTimeSpan(KeyText(key), defaultValue);
  }
  template <OrvPrefsKey K>
  static void SetTimeSpan(const K& key, engine::TimeSpan value) {
    SetTimeSpan(KeyText(key), value);
  }
  template <engine::NamedEnum E, OrvPrefsKey K>
  static E GetEnum(const K& key, E defaultValue) {
    return GetEnum(KeyText(key), defaultValue);
  }
  template <engine::NamedEnum E, OrvPrefsKey K>
  static void SetEnum(const K& key, E value) {
    SetEnum(KeyText(key), value);
  }
};

template <OrvPrefsKey K>
std::string OrvPrefs::KeyText(const K& key) {
  if constexpr (engine::NamedEnum<K>) {
    return engine::EnumToString(key);
  } else if constexpr (std::is_same_v<K, bool>) {
    return key ? "True" : "False";
  } else if constexpr (std::is_same_v<K, char>) {
    return std::string(1, key);
  } else if constexpr (std::is_arithmetic_v<K>) {
    // Shortest text that reads back as the same number.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, key);
    return std::string(buffer, end);
  } else if constexpr (requires { key.ToString(); }) {
    return std::string(key.ToString());
  } else {
    std::ostringstream out;
    out << key;
    return out.str();
  }
}

template <engine::NamedEnum E>
E OrvPrefs::GetEnum(std::string_view key, E defaultValue) {
  const std::string text = GetString(key);
  if (text.empty()) return defaultValue;
  if (auto value = engine::EnumFromString<E>(text)) return *value;
  throw std::invalid_argument("preference '" + std::string(key) + "': \"" + text +
                              "\" names no member of the enumeration");
}

template <engine::NamedEnum E>
void OrvPrefs::SetEnum(std::string_view key, E value) {
  SetString(key, engine::EnumToString(value));
}
