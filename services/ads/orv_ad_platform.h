/*
 * Gives the ad targets explicit 32-bit values and lists their names for the engine.
 */
#pragma once

#include <cstdint>

#include "engine/data/enum.h"

// The ad platforms.
enum class OrvAdPlatform : int32_t { Unsupported = 0, Android = 1, iOS = 2 };

ENGINE_ENUM_MEMBERS(OrvAdPlatform, Unsupported, Android, iOS)
