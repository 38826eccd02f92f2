/*
 * Both shorter Load overloads end in the two-argument one, which passes index and mode to the
 * application's scenes.
 */
#include "core/scenes/orv_scene_loader_by_index.h"

#include "engine/core/application.h"

void OrvSceneLoaderByIndex::Load() { Load(sceneBuildIndex, mode); }

void OrvSceneLoaderByIndex::Load(int index) { Load(index, engine::LoadSceneMode::Single); }

void OrvSceneLoaderByIndex::Load(int index, engine::LoadSceneMode loadMode) {
  App().Scenes().LoadScene(index, loadMode);
}
