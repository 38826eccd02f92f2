#pragma once
// Random display names: a prefix followed by a random number.
//
//   OrvRandomUserNameGenerator().Execute();          // "User0" .. "User999"
//   OrvRandomPlayerNameGenerator().Execute(10, 11);  // "Player10"
//
// Execute(min, max) draws from [min, max) (max excluded; max <= min gives min) with a newly
// seeded generator.

#include <string>

class OrvRandomUserNameGenerator {
 public:
  OrvRandomUserNameGenerator() : namePrefix_("User") {}
  explicit OrvRandomUserNameGenerator(std::string namePrefix) : namePrefix_(std::move(namePrefix)) {}
  virtual ~OrvRandomUserNameGenerator() = default;

  const std::string& NamePrefix() const { return namePrefix_; }

  virtual std::string Execute() { return Execute(0, 1000); }
  virtual std::string Execute(int maxValue) { return Execute(0, maxValue); }
  virtual std::string Execute(int minValue, int maxValue);

 protected:
  void SetNamePrefix(std::string prefix) { namePrefix_ = std::move(prefix); }

 private:
  std::string namePrefix_;
};

class OrvRandomPlayerNameGenerator : public OrvRandomUserNameGenerator {
 public:
  OrvRandomPlayerNameGenerator() : OrvRandomUserNameGenerator("Player") {}
};
