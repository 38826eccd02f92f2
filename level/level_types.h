#pragma once
// Makes the level template's components known to scene files.

namespace engine {
class TypeRegistry;
}

void RegisterLevelTypes(engine::TypeRegistry& registry);
