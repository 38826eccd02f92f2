#pragma once
// Where the random-user client fetches from, as a data asset of the build
// (assets/resources/RandomUser/OrvRandomUserSettings.json):
//   {"type": "OrvRandomUserSettings", "url": "https://randomuser.me/api/", "online": false}
// `online` says whether a game should use the web client rather than its local avatars.

#include <string>

#include "engine/data/data_asset.h"
#include "kit/web/orv_random_user_api_rest_client.h"

class OrvRandomUserSettings : public engine::DataAsset {
 public:
  static constexpr const char* kPath = "resources/RandomUser/OrvRandomUserSettings.json";

  std::string url = OrvRandomUserApiRestClient::kUrl;
  bool online = false;

  template <class B>
  static void Reflect(B& t) {
    t.Field("url", &OrvRandomUserSettings::url).Field("online", &OrvRandomUserSettings::online);
  }
};
