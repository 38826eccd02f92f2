#pragma once
// The player record, stored as {"UserName":"You"}.

#include <optional>
#include <string>

#include "engine/data/record.h"

class OhcUserInfoEntity {
 public:
  OhcUserInfoEntity() = default;
  explicit OhcUserInfoEntity(std::string userName) : UserName(std::move(userName)) {}

  // The player's name; none in a record made without one.
  std::optional<std::string> UserName;

  static void Reflect(engine::RecordBuilder<OhcUserInfoEntity>& r) {
    r.Field("UserName", &OhcUserInfoEntity::UserName);
  }
  friend bool operator==(const OhcUserInfoEntity&, const OhcUserInfoEntity&) = default;
};
