#include "level/services/ohc_level_info_service.h"

#include "core/prefs/orv_enum_prefs_ext.h"
#include "core/prefs/orv_prefs.h"
#include "level/ohc_pref_keys.h"

void OhcLevelInfoService::Construct(const OrvObjects&) {
  std::optional<OhcLevelInfoEntity> stored;
  try {
    stored = OrvEnumPrefsExt::GetObject<OhcLevelInfoEntity>(OhcPrefKeys::LevelInfo);
  } catch (const std::exception& e) {
    // An unreadable record must not keep the game from ever starting again: keep its text
    // aside and start from a fresh record.
    const std::string text = OrvPrefs::GetString("LevelInfo");
    OrvPrefs::SetString(kCorruptRecordKey, text);
    App().GetLog().Error(std::string("The saved level progress could not be read (") + e.what() +
                             "); it was kept under \"" + kCorruptRecordKey + "\" and progress starts again",
                         this);
  }
  if (stored) {
    levelInfo_ = std::make_shared<OhcLevelInfoEntity>(*stored);
    return;
  }
  levelInfo_ = std::make_shared<OhcLevelInfoEntity>();
  Save();
}

void OhcLevelInfoService::Save() {
  if (!levelInfo_) return;
  OrvEnumPrefsExt::SetObject(OhcPrefKeys::LevelInfo, *levelInfo_);
}
