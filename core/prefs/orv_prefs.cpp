/*
 * Keeps typed preferences in the current application's store. Integers, floats and texts pass
 * straight through, while bools, date-times and time spans are converted to one of those kinds on
 * writing and back on reading. Each getter must therefore accept the form its setter writes.
 */
#include "core/prefs/orv_prefs.h"

#include "engine/core/application.h"

// Looked up on each call, so operations follow the current application instead of holding on to an
// earlier one's store.
engine::PrefsStore& OrvPrefs::Store() { return engine::Application::Current().Prefs(); }

int32_t OrvPrefs::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }

void OrvPrefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }

float OrvPrefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }

void OrvPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

std::string OrvPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

void OrvPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

bool OrvPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void OrvPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

bool OrvPrefs::GetBool(std::string_view key, bool defaultValue) {
  // One read: the default stands in for an absent key (or one of another kind), so a
  // present key is never mistaken for the default.
  return Store().GetInt(key, defaultValue ? 1 : 0) != 0;
}

// Writes the same integer kind that GetBool reads, so GetInt on this key sees 1 or 0.
void OrvPrefs::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

engine::DateTime OrvPrefs::GetDateTime(std::string_view key, engine::DateTime defaultValue) {
  const std::string text = Store().GetString(key);
  // Empty text counts as absent and never reaches Parse; text that is present but malformed throws
  // instead of falling back to the default.
  return text.empty() ? defaultValue : engine::DateTime::Parse(text);
}

void OrvPrefs::SetDateTime(std::string_view key, engine::DateTime value) { Store().SetString(key, value.ToString()); }

engine::TimeSpan OrvPrefs::GetTimeSpan(std::string_view key, engine::TimeSpan defaultValue) {
  const std::string text = Store().GetString(key);
  return text.empty() ? defaultValue : engine::TimeSpan::Parse(text);
}

void OrvPrefs::SetTimeSpan(std::string_view key, engine::TimeSpan value) { Store().SetString(key, value.ToString()); }
