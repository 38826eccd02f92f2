/*
 * Joins the construct, initialize and name contracts into one service type.
 */
#pragma once

#include "core/services/orv_contracts.h"

class IOhcAutoSaveService : public virtual IOrvConstructible,
                            public virtual IOrvInitializable,
                            public virtual IOrvNamable {};
