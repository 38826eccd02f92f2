#include "level/services/ohc_auto_save_service.h"

#include "level/services/ohc_level_info_service.h"
#include "level/user/ohc_user_info_service.h"

void OhcAutoSaveService::Construct(const OrvObjects& deps) {
  SetLevelInfoService(OrvDependencyAt<IOhcLevelInfoService>(deps, 0));
  SetUserInfoService(OrvDependencyAt<IOhcUserInfoService>(deps, 1));
}

void OhcAutoSaveService::Start() {
  Construct(OrvDependencies(OhcLevelInfoService::Instance(), OhcUserInfoService::Instance()));
}

void OhcAutoSaveService::OnApplicationQuit() {
  // A service whose object is gone took its record with it: there is nothing left to save.
  if (auto* levelInfo = LevelInfoService()) App().Guard(this, [&] { levelInfo->Save(); });
  if (auto* userInfo = UserInfoService()) App().Guard(this, [&] { userInfo->Save(); });
  OrvGlobalSingletonBase::OnApplicationQuit();
}
