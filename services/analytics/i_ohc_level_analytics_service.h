#pragma once

#include "core/services/orv_contracts.h"

// Reports each level outcome to the analytics facade.
class IOhcLevelAnalyticsService : public virtual IOrvConstructible,
                                  public virtual IOrvInitializable,
                                  public virtual IOrvNamable {};
