#pragma once
// Text encryption: the UTF-8 bytes of a text under DES in CBC mode with PKCS7 padding,
// written as Base64. Key and initialization vector are settings of the application
// (OrvEncryptSettings, loaded from assets/resources/OrvEncryptSettings.json), never part of
// the code; the same pair serves both directions and every call.
//
// DES is an old 56-bit cipher: this obscures text, it does not protect it.

#include <string>
#include <string_view>

#include "engine/data/record.h"

// The per-application settings of OrvEncryptUtil. Unconfigured while both are empty.
struct OrvEncryptSettings {
  std::string key;  // 8 ASCII characters, used as their UTF-8 bytes
  std::string iv;   // 8 bytes

  static void Reflect(engine::RecordBuilder<OrvEncryptSettings>& r) {
    r.Field("key", &OrvEncryptSettings::key).Field("iv", &OrvEncryptSettings::iv);
  }
};

class OrvEncryptUtil {
 public:
  OrvEncryptUtil() = delete;

  // Sets the key and vector of the current application. Throws std::invalid_argument unless
  // both are exactly 8 bytes, or when the key is one of DES's weak keys.
  static void Configure(std::string_view key, std::string_view iv);
  static void Configure(const OrvEncryptSettings& settings) { Configure(settings.key, settings.iv); }
  static bool IsConfigured();

  // Base64 of the encrypted UTF-8 bytes of `value`; the empty text gives one block of
  // padding (12 Base64 characters). Throws std::logic_error when not configured.
  static std::string EncryptString(std::string_view value);
  // The reverse. Throws std::logic_error when not configured, std::invalid_argument for text
  // that is not Base64, std::runtime_error for a cipher text of a partial block or with bad
  // padding.
  static std::string DecryptString(std::string_view value);
};
