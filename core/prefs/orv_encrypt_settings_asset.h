#pragma once
// The encryption settings as a data asset of the build
// (assets/resources/OrvEncryptSettings.json: {"type": "OrvEncryptSettings", "key": ..., "iv": ...}).

#include <string>

#include "core/prefs/orv_encrypt_util.h"
#include "engine/data/data_asset.h"

class OrvEncryptSettingsAsset : public engine::DataAsset {
 public:
  std::string key;
  std::string iv;

  OrvEncryptSettings Settings() const { return {key, iv}; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("key", &OrvEncryptSettingsAsset::key).Field("iv", &OrvEncryptSettingsAsset::iv);
  }
};
