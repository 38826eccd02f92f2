#pragma once
// Makes the gameplay components known to scene files.

namespace engine {
class TypeRegistry;
}

void RegisterGameplayTypes(engine::TypeRegistry& registry);
