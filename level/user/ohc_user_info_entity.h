#pragma once
// The player record, stored as {"UserName":"You"}.

#include <optional>
#include <string>

class OhcUserInfoEntity {
 public:
  OhcUserInfoEntity() = default;
  explicit OhcUserInfoEntity(std::string userName) : UserName(std::move(userName)) {}

  // The player's name; none in a record made without one.
  std::optional<std::string> UserName;

  // r is an engine::RecordBuilder (engine/data/record.h).
  template <class B>
  static void Reflect(B& r) {
    r.Field("UserName", &OhcUserInfoEntity::UserName);
  }
  friend bool operator==(const OhcUserInfoEntity&, const OhcUserInfoEntity&) = default;
};
