#pragma once
// The build: assets/build.json lists the scenes of the game in order (build index =
// position), e.g. {"scenes": ["scenes/Start.json", "scenes/TutorialLevel0.json", "scenes/Level1.json"]}.

#include <filesystem>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/data/load_error.h"

namespace engine {

class Application;

// Reads <assetDir>/build.json; a scene's name is its file name without folder and extension.
// Throws SceneLoadError listing every problem.
std::vector<BuildEntry> ReadBuild(const std::filesystem::path& assetDir);
// The same, adding the problems to `problems` instead of throwing; the entries without a
// problem are returned.
std::vector<BuildEntry> ReadBuild(const std::filesystem::path& assetDir, std::vector<LoadProblem>& problems);

// Points the application at an assets folder: Resources read from it, scenes are read by a
// JsonSceneSource, and the build is the one of its build.json. Throws SceneLoadError for a
// bad build.json, and then changes nothing.
void UseAssetFolder(Application& app, const std::filesystem::path& assetDir);

// Checks an assets folder without running anything: the build list, every scene of it
// (read, checked and built into a throw-away scene), and every template under templates/
// and data asset under resources/. Uses the classes registered with the application, and
// points its Resources at `assetDir`. Returns every problem found; none means sound.
std::vector<LoadProblem> ValidateBuild(Application& app, const std::filesystem::path& assetDir);

}  // namespace engine
