#pragma once
// The level template's preference keys; each key's text is its member name.

#include "engine/data/enum.h"

enum class OhcPrefKeys : int32_t {
  LevelInfo = 0,        // JSON of OhcLevelInfoEntity
  UserInfo = 1,         // JSON of OhcUserInfoEntity
  CurrentLevel = 2,     // declared, not used
  UnlockedMaxLevel = 3  // declared, not used
};

ENGINE_ENUM_MEMBERS(OhcPrefKeys, LevelInfo, UserInfo, CurrentLevel, UnlockedMaxLevel)
