/*
 * Loads the player record at start-up, or puts a default one in its place; from then on the record
 * is shared, and Save writes whatever it holds at that moment.
 */
#include "level/user/ohc_user_info_service.h"

#include "level/services/ohc_save_status.h"

void OhcUserInfoService::Construct(const OrvObjects&) {
  auto read = stored_.Read();
  if (!read.problem.empty()) {
    App().GetLog().Error("The saved player record could not be read (" + read.problem + "); " +
                             (read.keptKey.empty() ? "it is kept aside before the next save (" + read.keepError + ")"
                                                   : "it was kept under \"" + read.keptKey + "\"") +
                             " and a fresh one is used",
                         this);
  }
  if (read.record) {
    SetUserInfo(std::make_shared<OhcUserInfoEntity>(std::move(*read.record)));
    return;
  }
  // Reached whenever the read gave no record. SetUserInfo has to come first, because Save returns
  // without writing while there is none.
  SetUserInfo(std::make_shared<OhcUserInfoEntity>(DefaultUserName()));
  Save();
}

void OhcUserInfoService::Start() { Construct({}); }

void OhcUserInfoService::Save() {
  if (!UserInfo()) return;
  OhcSaveStatus::Of(App()).Run(App(), this, [this] { stored_.Write(*UserInfo()); });
}
