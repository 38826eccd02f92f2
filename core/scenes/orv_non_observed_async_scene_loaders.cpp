/*
 * Replaces the loaders' Load operations with background loads. In both classes the shorter forms
 * delegate to the two-argument form, which alone starts the load.
 */
#include "core/scenes/orv_non_observed_async_scene_loaders.h"

#include "engine/core/application.h"

void OrvNonObservedAsyncSceneLoaderByIndex::Load() { Load(sceneBuildIndex, mode); }

// Ignores the stored mode: with mode set to Additive, Load(3) still loads scene 3 in single mode.
void OrvNonObservedAsyncSceneLoaderByIndex::Load(int index) { Load(index, engine::LoadSceneMode::Single); }

void OrvNonObservedAsyncSceneLoaderByIndex::Load(int index, engine::LoadSceneMode loadMode) {
  App().Scenes().LoadSceneAsync(index, loadMode);  // the operation is not kept
}

void OrvNonObservedAsyncSceneLoaderByName::Load() { Load(sceneName, mode); }

void OrvNonObservedAsyncSceneLoaderByName::Load(const std::string& name) { Load(name, engine::LoadSceneMode::Single); }

void OrvNonObservedAsyncSceneLoaderByName::Load(const std::string& name, engine::LoadSceneMode loadMode) {
  App().Scenes().LoadSceneAsync(name, loadMode);  // the operation is not kept
}
