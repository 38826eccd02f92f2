#pragma once
// Tests that open a GL window make this guard first, so that it outlives the window: see
// engine/render/driver_allocations.h.

#include "engine/render/driver_allocations.h"

namespace testing_support {

using engine::IgnoreDriverAllocations;

}  // namespace testing_support
