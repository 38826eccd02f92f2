#pragma once
// Makes the kit's components known to scene files.

namespace engine {
class TypeRegistry;
}

void RegisterKitTypes(engine::TypeRegistry& registry);
