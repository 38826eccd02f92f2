/*
 * Gives DestroyAfter its type name in the registry, the one type registered here.
 */
#include "engine/data/core_types.h"

#include "engine/core/destroy_after.h"
#include "engine/data/type_registry.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& registry) { registry.Register<DestroyAfter>("DestroyAfter"); }

}  // namespace engine
