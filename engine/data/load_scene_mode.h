#pragma once
// The scene load mode as a setting: by member name, "Single" (the default: the new scene
// replaces the open ones) or "Additive" (it opens beside them), or by number (0, 1).

#include "engine/core/scene.h"
#include "engine/data/enum.h"

ENGINE_ENUM_MEMBERS(engine::LoadSceneMode, Single, Additive)
