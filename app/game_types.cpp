#include "app/game_types.h"

#include "engine/data/type_registry.h"
#include "core/framework_types.h"
#include "level/level_types.h"

namespace app {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  RegisterFrameworkTypes(registry);
  RegisterLevelTypes(registry);
}

}  // namespace app
