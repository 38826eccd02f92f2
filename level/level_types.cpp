#include "level/level_types.h"

#include "engine/data/type_registry.h"
#include "level/services/ohc_level_info_service.h"
#include "level/services/ohc_level_load_service.h"

void RegisterLevelTypes(engine::TypeRegistry& registry) {
  registry.Register<OhcLevelInfoService>("OhcLevelInfoService");
  registry.Register<OhcLevelLoadService>("OhcLevelLoadService");
}
