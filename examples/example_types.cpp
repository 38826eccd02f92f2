#include "examples/example_types.h"

#include "engine/data/type_registry.h"

void RegisterExampleTypes(engine::TypeRegistry& registry) {}
