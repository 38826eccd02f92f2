#pragma once
// Registers the character kit's scene-file types (components, data assets, enumerations).

namespace engine {
class TypeRegistry;
}

void RegisterCharacterTypes(engine::TypeRegistry& registry);
