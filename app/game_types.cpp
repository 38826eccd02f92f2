/*
 * Fills one type registry by passing it through the registration function of each module, the
 * engine's first and then the others.
 */
#include "app/game_types.h"

#include "character/character_types.h"
#include "core/framework_types.h"
#include "engine/anim/anim_types.h"
#include "engine/data/core_types.h"
#include "engine/data/type_registry.h"
#include "engine/input/input_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "examples/example_types.h"
#include "gameplay/gameplay_types.h"
#include "kit/kit_types.h"
#include "level/level_types.h"
#include "services/services_types.h"

namespace app {

// RunGame calls this before UseAssetFolder and RunValidate before ValidateBuild, so playing and
// validating know the same types. A new module's types need their call added here to reach both.
void RegisterGameTypes(engine::TypeRegistry& registry) {
  engine::RegisterCoreTypes(registry);
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterInputTypes(registry);
  engine::RegisterRenderTypes(registry);
  engine::RegisterUiTypes(registry);
  engine::RegisterAnimTypes(registry);
  RegisterFrameworkTypes(registry);
  RegisterKitTypes(registry);
  RegisterCharacterTypes(registry);
  RegisterLevelTypes(registry);
  RegisterGameplayTypes(registry);
  RegisterServicesTypes(registry);
  RegisterExampleTypes(registry);
}

}  // namespace app
