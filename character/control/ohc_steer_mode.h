#pragma once
// How a movement or steer controller turns two axis values into motion.

#include "engine/data/enum.h"

enum class OhcSteerMode { AllDirections = 0, Horizontal = 1, Vertical = 2 };

ENGINE_ENUM_MEMBERS(OhcSteerMode, AllDirections, Horizontal, Vertical)
