#pragma once
// Holds the progress record and keeps it in the preference store under "LevelInfo".

#include "core/services/orv_global_singleton_base.h"
#include "level/services/i_ohc_level_info_service.h"

class OhcLevelInfoService : public OrvGlobalSingletonBase<IOhcLevelInfoService, OhcLevelInfoService>,
                            public virtual IOhcLevelInfoService {
 public:
  // Where an unreadable stored record is kept, so that it is not lost.
  static constexpr const char* kCorruptRecordKey = "LevelInfo.corrupt";

  std::shared_ptr<OhcLevelInfoEntity> LevelInfo() const override { return levelInfo_; }

  // Reads the stored record (or makes, stores and saves a fresh one); deps are ignored.
  // Each call reads the store again and replaces the record with a new object.
  void Construct(const OrvObjects& deps) override;

  void Save() final;

 protected:
  void SetLevelInfo(std::shared_ptr<OhcLevelInfoEntity> info) { levelInfo_ = std::move(info); }

 private:
  std::shared_ptr<OhcLevelInfoEntity> levelInfo_;
};
