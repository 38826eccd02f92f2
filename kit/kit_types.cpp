#include "kit/kit_types.h"

#include "engine/data/type_registry.h"
#include "kit/effects/orv_effects_player.h"
#include "kit/mesh/orv_mesh_generator.h"

void RegisterKitTypes(engine::TypeRegistry& registry) {
  registry.Register<OrvEffectsPlayer>("OrvEffectsPlayer");
  registry.Register<OrvMeshGenerator>("OrvMeshGenerator");
}
