#pragma once
// Holds the progress record and keeps it in the preference store under "LevelInfo". An
// unreadable stored record is kept aside (see OhcStoredRecord) and progress starts afresh; a
// save that fails is logged through OhcSaveStatus and the game plays on with the record in
// memory.

#include "core/services/orv_global_singleton_base.h"
#include "engine/data/enum.h"
#include "level/ohc_pref_keys.h"
#include "level/services/i_ohc_level_info_service.h"
#include "level/services/ohc_stored_record.h"

class OhcLevelInfoService : public OrvGlobalSingletonBase<IOhcLevelInfoService, OhcLevelInfoService>,
                            public virtual IOhcLevelInfoService {
 public:
  // Where unreadable stored records are kept, each under this prefix and its UTC time stamp.
  static constexpr const char* kCorruptRecordPrefix = "LevelInfo.corrupt.";

  std::shared_ptr<OhcLevelInfoEntity> LevelInfo() const override { return levelInfo_; }

  // Reads the stored record (or makes, stores and saves a fresh one); deps are ignored.
  // Each call reads the store again and replaces the record with a new object.
  void Construct(const OrvObjects& deps) override;

  // Writes the record; never raises: a failure is kept in OhcSaveStatus (logged once).
  void Save() final;

 protected:
  void SetLevelInfo(std::shared_ptr<OhcLevelInfoEntity> info) { levelInfo_ = std::move(info); }

 private:
  std::shared_ptr<OhcLevelInfoEntity> levelInfo_;
  OhcStoredRecord<OhcLevelInfoEntity> stored_{engine::EnumToString(OhcPrefKeys::LevelInfo)};
};
