#pragma once
// Makes the analytics and ads classes known to scene and resource files.

namespace engine {
class TypeRegistry;
}

void RegisterServicesTypes(engine::TypeRegistry& registry);
