#pragma once
// Makes the foundation library's components and data assets known to scene files.

namespace engine {
class TypeRegistry;
}

void RegisterFrameworkTypes(engine::TypeRegistry& registry);
