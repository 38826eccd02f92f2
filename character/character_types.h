#pragma once
// Makes the character kit's components known to scene files.

namespace engine {
class TypeRegistry;
}

void RegisterCharacterTypes(engine::TypeRegistry& registry);
