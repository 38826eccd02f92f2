#pragma once
// Makes the engine's own core components known to scene files.

namespace engine {
class TypeRegistry;
void RegisterCoreTypes(TypeRegistry& registry);
}  // namespace engine
