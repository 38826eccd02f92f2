#pragma once

#include <memory>

#include "core/services/orv_contracts.h"
#include "level/ohc_level_info_entity.h"

class IOhcLevelInfoService : public virtual IOrvConstructible,
                             public virtual IOrvInitializable,
                             public virtual IOrvNamable {
 public:
  // The one live record (none until Construct); callers change its fields and then Save().
  virtual std::shared_ptr<OhcLevelInfoEntity> LevelInfo() const = 0;
  virtual void Save() = 0;
};
