#include "core/framework_types.h"

#include "core/prefs/orv_encrypt_settings_asset.h"
#include "engine/data/type_registry.h"

void RegisterFrameworkTypes(engine::TypeRegistry& registry) {
  registry.Register<OrvEncryptSettingsAsset>("OrvEncryptSettings");
}
