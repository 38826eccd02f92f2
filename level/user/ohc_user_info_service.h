#pragma once
// Holds the player record and keeps it in the preference store under "UserInfo". Made on
// first access when no scene holds one.

#include "core/services/orv_global_singleton_base.h"
#include "engine/data/enum.h"
#include "level/ohc_pref_keys.h"
#include "level/services/ohc_stored_record.h"
#include "level/user/i_ohc_user_info_service.h"

class OhcUserInfoService : public OrvGlobalSingletonBase<IOhcUserInfoService, OhcUserInfoService>,
                           public virtual IOhcUserInfoService {
 public:
  const std::string& DefaultUserName() const override { return defaultUserName_; }
  std::shared_ptr<OhcUserInfoEntity> UserInfo() const override { return userInfo_; }

  // Reads the stored record, or makes one named DefaultUserName and saves it; deps are
  // ignored. An unreadable stored record is kept aside (see OhcStoredRecord), logged, and a
  // fresh record is used.
  void Construct(const OrvObjects& deps) override;
  // Before the first frame: Construct with no dependencies.
  void Start() override;
  // Writes the record; without one (Construct never ran or failed) nothing is written. Never
  // raises: a failure is kept in OhcSaveStatus (logged once).
  void Save() override;

 protected:
  virtual void SetDefaultUserName(std::string name) { defaultUserName_ = std::move(name); }
  virtual void SetUserInfo(std::shared_ptr<OhcUserInfoEntity> info) { userInfo_ = std::move(info); }

 private:
  std::string defaultUserName_ = "You";
  std::shared_ptr<OhcUserInfoEntity> userInfo_;
  OhcStoredRecord<OhcUserInfoEntity> stored_{engine::EnumToString(OhcPrefKeys::UserInfo)};
};
