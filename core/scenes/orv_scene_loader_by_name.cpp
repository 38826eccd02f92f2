/*
 * The shorter Load overloads fill in the missing name or mode and end in the two-argument one,
 * which asks the application's scenes.
 */
#include "core/scenes/orv_scene_loader_by_name.h"

#include "engine/core/application.h"

void OrvSceneLoaderByName::Load() { Load(sceneName, mode); }

void OrvSceneLoaderByName::Load(const std::string& name) { Load(name, engine::LoadSceneMode::Single); }

void OrvSceneLoaderByName::Load(const std::string& name, engine::LoadSceneMode loadMode) {
  App().Scenes().LoadScene(name, loadMode);
}
