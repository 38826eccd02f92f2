#include "level/user/ohc_user_info_service.h"

#include "core/prefs/orv_enum_prefs_ext.h"
#include "level/ohc_pref_keys.h"

void OhcUserInfoService::Construct(const OrvObjects&) {
  if (auto stored = OrvEnumPrefsExt::GetObject<OhcUserInfoEntity>(OhcPrefKeys::UserInfo)) {
    SetUserInfo(std::make_shared<OhcUserInfoEntity>(std::move(*stored)));
    return;
  }
  SetUserInfo(std::make_shared<OhcUserInfoEntity>(DefaultUserName()));
  Save();
}

void OhcUserInfoService::Start() { Construct({}); }

void OhcUserInfoService::Save() {
  if (!UserInfo()) return;
  OrvEnumPrefsExt::SetObject(OhcPrefKeys::UserInfo, *UserInfo());
}
