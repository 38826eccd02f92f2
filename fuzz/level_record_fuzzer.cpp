// The level template's stored records (progress under "LevelInfo", the player under
// "UserInfo"): whatever the store holds under the key, reading it gives a record the game can
// play on, an unreadable value is kept aside as it was, and the value left in the store reads
// back as the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/prefs/orv_prefs.h"
#include "engine/core/application.h"
#include "engine/platform/prefs_store.h"
#include "level/services/ohc_level_info_service.h"
#include "level/user/ohc_user_info_service.h"

namespace {

size_t CopiesOf(const std::string& key) {
  size_t n = 0;
  for (const auto& e : OrvPrefs::Store().List())
    if (e.key.starts_with(key + ".corrupt.")) ++n;
  return n;
}

// The stored value under `key`, as the first byte says: text (most inputs), or the rest read
// as an integer or a float (values of the wrong kind).
void Store(const std::string& key, uint8_t kind, std::string_view rest) {
  if (kind % 8 == 1) {
    int32_t v = 0;
    std::memcpy(&v, rest.data(), std::min(rest.size(), sizeof v));
    OrvPrefs::SetInt(key, v);
  } else if (kind % 8 == 2) {
    float v = 0;
    std::memcpy(&v, rest.data(), std::min(rest.size(), sizeof v));
    OrvPrefs::SetFloat(key, v);
  } else {
    OrvPrefs::SetString(key, rest);
  }
}

template <class Service, class Check>
void ReadTwice(const std::string& key, Check check) {
  Service* service = dynamic_cast<Service*>(Service::Instance());
  if (!service) std::abort();
  service->Construct({});
  const auto first = check(*service);
  const size_t copies = CopiesOf(key);
  if (copies > 1) std::abort();
  service->Construct({});  // the next run of the game
  if (check(*service) != first || CopiesOf(key) != copies) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // A fresh application for each input, as a run of the game: nothing is kept between inputs
  // (which also spares libFuzzer's leak check a scan per input).
  engine::ApplicationOptions options;
  options.echoLog = false;
  engine::Application app(options);
  app.SetPrefs(engine::OpenMemoryPrefs());
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

  if (data[0] < 128) {
    Store("LevelInfo", data[0], rest);
    ReadTwice<OhcLevelInfoService>("LevelInfo", [](OhcLevelInfoService& s) {
      const auto info = s.LevelInfo();
      if (!info || info->CurrentLevelIndex < 0 || info->FakeLevelIndex < 0) std::abort();
      return *info;
    });
  } else {
    Store("UserInfo", data[0], rest);
    ReadTwice<OhcUserInfoService>("UserInfo", [](OhcUserInfoService& s) {
      const auto info = s.UserInfo();
      if (!info) std::abort();
      return *info;
    });
  }
  return 0;
}
