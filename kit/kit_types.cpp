#include "kit/kit_types.h"

#include "engine/data/type_registry.h"
#include "kit/effects/orv_effects_player.h"

void RegisterKitTypes(engine::TypeRegistry& registry) { registry.Register<OrvEffectsPlayer>("OrvEffectsPlayer"); }
