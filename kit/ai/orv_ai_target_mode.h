#pragma once
// The three strategies of the kit's target controllers, for games that choose one by name.

#include "engine/data/enum.h"

enum class OrvAITargetMode { MoveTargetWithoutNotice = 0, RandomTarget = 1, SequentialRandomTarget = 2 };

ENGINE_ENUM_MEMBERS(OrvAITargetMode, MoveTargetWithoutNotice, RandomTarget, SequentialRandomTarget)
