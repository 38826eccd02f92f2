#pragma once
// Writes the level progress record and the player record to the preference store when the
// application quits. Placed in a scene: nothing asks for it, so nothing would make it.

#include "core/services/orv_global_singleton_base.h"
#include "level/services/i_ohc_auto_save_service.h"
#include "level/services/i_ohc_level_info_service.h"
#include "level/user/i_ohc_user_info_service.h"

class OhcAutoSaveService : public OrvGlobalSingletonBase<IOhcAutoSaveService, OhcAutoSaveService>,
                           public virtual IOhcAutoSaveService {
 public:
  // deps[0]: the level info service, deps[1]: the user info service.
  void Construct(const OrvObjects& deps) override;
  // Before the first frame: Construct with the two services' instances (made if absent).
  void Start() override;
  // Saves the progress record, then the player record, then marks the class as shutting down.
  void OnApplicationQuit() override;

 protected:
  // Null once the service's object is gone.
  IOhcLevelInfoService* LevelInfoService() const { return levelInfoService_.Get(); }
  void SetLevelInfoService(IOhcLevelInfoService* service) { levelInfoService_ = engine::RefToInterface(service); }
  IOhcUserInfoService* UserInfoService() const { return userInfoService_.Get(); }
  void SetUserInfoService(IOhcUserInfoService* service) { userInfoService_ = engine::RefToInterface(service); }

 private:
  engine::Ref<IOhcLevelInfoService> levelInfoService_;
  engine::Ref<IOhcUserInfoService> userInfoService_;
};
