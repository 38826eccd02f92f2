/*
 * Passes load requests to the current application's scene manager and lists the scene's fields for
 * tracing.
 */
#include "level/ohc_level_scene.h"

#include <nlohmann/json.hpp>

#include "engine/core/application.h"

void OhcLevelScene::Load(engine::LoadSceneMode mode) const {
  // BuildIndex selects the scene; Name and LevelIndex play no part.
  engine::Application::Current().Scenes().LoadScene(BuildIndex, mode);
}

std::shared_ptr<engine::SceneLoadOperation> OhcLevelScene::LoadAsync(engine::LoadSceneMode mode) const {
  return engine::Application::Current().Scenes().LoadSceneAsync(BuildIndex, mode);
}

nlohmann::ordered_json OhcLevelScene::ToTrace() const {
  // Path is not included in the trace.
  return {{"Name", Name}, {"BuildIndex", BuildIndex}, {"LevelIndex", LevelIndex}, {"IsTutorial", IsTutorial}};
}
