#pragma once
// Every class the game's scene, template and data-asset files can name.

namespace engine {
class TypeRegistry;
}

namespace app {

void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace app
