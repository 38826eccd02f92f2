/*
 * Binds each component and data asset class of the library to the type text by which data selects
 * it.
 */
#include "core/framework_types.h"

#include "core/prefs/orv_encrypt_settings_asset.h"
#include "core/scenes/orv_log_viewer_invoker.h"
#include "core/scenes/orv_non_observed_async_scene_loaders.h"
#include "core/scenes/orv_scene_invoker_after_seconds.h"
#include "core/scenes/orv_scene_loader_by_index.h"
#include "core/scenes/orv_scene_loader_by_name.h"
#include "engine/data/type_registry.h"

void RegisterFrameworkTypes(engine::TypeRegistry& registry) {
  // The text has no Asset suffix because the settings JSON says "type": "OrvEncryptSettings"; the
  // loaders and invokers below use their class names, and changing a text breaks the data that
  // uses it.
  registry.Register<OrvEncryptSettingsAsset>("OrvEncryptSettings");
  registry.Register<OrvSceneLoaderByIndex>("OrvSceneLoaderByIndex");
  registry.Register<OrvSceneLoaderByName>("OrvSceneLoaderByName");
  registry.Register<OrvNonObservedAsyncSceneLoaderByIndex>("OrvNonObservedAsyncSceneLoaderByIndex");
  registry.Register<OrvNonObservedAsyncSceneLoaderByName>("OrvNonObservedAsyncSceneLoaderByName");
  registry.Register<OrvSceneInvokerAfterSeconds>("OrvSceneInvokerAfterSeconds");
  registry.Register<OrvLogViewerInvoker>("OrvLogViewerInvoker");
}
