#include "level/services/ohc_level_info_service.h"

#include "level/services/ohc_save_status.h"

namespace {

// Indexes the game never writes: a record holding them is damaged.
bool IsPlausible(const OhcLevelInfoEntity& info) { return info.CurrentLevelIndex >= 0 && info.FakeLevelIndex >= 0; }

}  // namespace

void OhcLevelInfoService::Construct(const OrvObjects&) {
  // An unreadable record must not keep the game from ever starting again: it is kept aside
  // and progress starts from a fresh record.
  auto read = stored_.Read(IsPlausible);
  if (!read.problem.empty()) {
    App().GetLog().Error("The saved level progress could not be read (" + read.problem + "); " +
                             (read.keptKey.empty() ? "it is kept aside before the next save (" + read.keepError + ")"
                                                   : "it was kept under \"" + read.keptKey + "\"") +
                             " and progress starts again",
                         this);
  }
  if (read.record) {
    levelInfo_ = std::make_shared<OhcLevelInfoEntity>(*read.record);
    return;
  }
  levelInfo_ = std::make_shared<OhcLevelInfoEntity>();
  Save();
}

void OhcLevelInfoService::Save() {
  if (!levelInfo_) return;
  OhcSaveStatus::Of(App()).Run(App(), this, [this] { stored_.Write(*levelInfo_); });
}
