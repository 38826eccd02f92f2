/*
 * Describes a service that owns a player record, which callers change in place through the shared
 * pointer and then persist with Save.
 */
#pragma once

#include <memory>
#include <string>

#include "core/services/orv_contracts.h"
#include "level/user/ohc_user_info_entity.h"

class IOhcUserInfoService : public virtual IOrvConstructible,
                            public virtual IOrvInitializable,
                            public virtual IOrvNamable {
 public:
  virtual const std::string& DefaultUserName() const = 0;
  // The one live record (none until Construct).
  virtual std::shared_ptr<OhcUserInfoEntity> UserInfo() const = 0;
  virtual void Save() = 0;
};
