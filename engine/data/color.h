#pragma once
// Color is a plain value of engine_math (engine/math/color.h), where every engine part may
// use it; this header forwards there for code that includes it from the data layer.

#include "engine/math/color.h"
