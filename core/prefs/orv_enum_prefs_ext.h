#pragma once
// Preference operations keyed by an enumeration value: each takes the member name of `src`
// as its key and forwards to OrvPrefs. Objects (records, see engine/data/record.h) are kept
// as compact JSON text of their members in declaration order:
//
//   OrvEnumPrefsExt::SetObject(OhcPrefKeys::LevelInfo, info);
//   // "LevelInfo" -> {"CurrentLevelIndex":3,"FakeLevelIndex":12}
//   std::optional<OhcLevelInfoEntity> saved = OrvEnumPrefsExt::GetObject<OhcLevelInfoEntity>(OhcPrefKeys::LevelInfo);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/prefs/orv_prefs.h"
#include "engine/data/enum.h"
#include "engine/data/record.h"

class OrvEnumPrefsExt {
 public:
  OrvEnumPrefsExt() = delete;

  template <engine::NamedEnum K>
  static bool GetBool(K src, bool defaultValue) {
    return OrvPrefs::GetBool(Key(src), defaultValue);
  }
  template <engine::NamedEnum K>
  static void SetBool(K src, bool value) {
    OrvPrefs::SetBool(Key(src), value);
  }

  template <engine::NamedEnum K>
  static bool HasKey(K src) {
    return OrvPrefs::HasKey(Key(src));
  }
  template <engine::NamedEnum K>
  static void DeleteKey(K src) {
    OrvPrefs::DeleteKey(Key(src));
  }

  template <engine::NamedEnum K>
  static engine::DateTime GetDateTime(K src, engine::DateTime defaultValue) {
    return OrvPrefs::GetDateTime(Key(src), defaultValue);
  }
  template <engine::NamedEnum K>
  static void SetDateTime(K src, engine::DateTime value) {
    OrvPrefs::SetDateTime(Key(src), value);
  }

  template <engine::NamedEnum K>
  static engine::TimeSpan GetTimeSpan(K src, engine::TimeSpan defaultValue) {
    return OrvPrefs::GetTimeSpan(Key(src), defaultValue);
  }
  template <engine::NamedEnum K>
  static void SetTimeSpan(K src, engine::TimeSpan value) {
    OrvPrefs::SetTimeSpan(Key(src), value);
  }

  template <engine::NamedEnum K>
  static float GetFloat(K src, float defaultValue = 0.0f) {
    return OrvPrefs::GetFloat(Key(src), defaultValue);
  }
  template <engine::NamedEnum K>
  static void SetFloat(K src, float value) {
    OrvPrefs::SetFloat(Key(src), value);
  }

  template <engine::NamedEnum K>
  static int32_t GetInt(K src, int32_t defaultValue = 0) {
    return OrvPrefs::GetInt(Key(src), defaultValue);
  }
  template <engine::NamedEnum K>
  static void SetInt(K src, int32_t value) {
    OrvPrefs::SetInt(Key(src), value);
  }

  // Texts are only written here; they are read through OrvPrefs::GetString.
  template <engine::NamedEnum K>
  static void SetString(K src, std::string_view value) {
    OrvPrefs::SetString(Key(src), value);
  }

  template <engine::NamedEnum E, engine::NamedEnum K>
  static E GetEnum(K src, E defaultValue) {
    return OrvPrefs::GetEnum(Key(src), defaultValue);
  }
  template <engine::NamedEnum K, engine::NamedEnum E>
  static void SetEnum(K src, E value) {
    OrvPrefs::SetEnum(Key(src), value);
  }

  // Stores the JSON text of `value`'s members.
  template <engine::NamedEnum K, engine::Record T>
  static void SetObject(K src, const T& value) {
    OrvPrefs::SetString(Key(src), engine::ToRecordJson(value));
  }

  // The object rebuilt from the stored text: members missing from it keep their constructed
  // values, members it has that T does not are ignored. An absent key, the empty text or
  // the JSON null give no object; text that is not valid JSON for T throws the JSON reader's
  // error (nlohmann::json::exception).
  template <engine::Record T, engine::NamedEnum K>
  static std::optional<T> GetObject(K src) {
    const std::string text = OrvPrefs::GetString(Key(src));
    if (text.empty()) return std::nullopt;
    const engine::Json json = engine::Json::parse(text);
    if (json.is_null()) return std::nullopt;
    T obj{};
    engine::RecordBuilder<T>::FromRecordJsonValue(json, obj);
    return obj;
  }

 private:
  template <engine::NamedEnum K>
  static std::string Key(K src) {
    return engine::EnumToString(src);
  }
};
