#include "app/game_types.h"

#include "core/framework_types.h"
#include "engine/data/core_types.h"
#include "engine/data/type_registry.h"
#include "engine/input/input_types.h"
#include "engine/physics/physics_types.h"
#include "gameplay/gameplay_types.h"
#include "level/level_types.h"

namespace app {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  engine::RegisterCoreTypes(registry);
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterInputTypes(registry);
  RegisterFrameworkTypes(registry);
  RegisterLevelTypes(registry);
  RegisterGameplayTypes(registry);
}

}  // namespace app
