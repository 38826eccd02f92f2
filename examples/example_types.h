#pragma once
// Makes the components of the example scenes known to scene files.

namespace engine {
class TypeRegistry;
}

void RegisterExampleTypes(engine::TypeRegistry& registry);
