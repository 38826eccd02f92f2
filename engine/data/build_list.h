#pragma once
// The build: assets/build.json lists the scenes of the game in order (build index =
// position), e.g. {"scenes": ["scenes/Start.json", "scenes/TutorialLevel0.json", "scenes/Level1.json"]}.

#include <filesystem>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/data/load_error.h"

namespace engine {

class Application;

// The game's build list, in the assets folder.
inline constexpr const char* kBuildFile = "build.json";

// Reads a build list of the assets folder (build.json unless `buildFile` names another one,
// relative to the folder, e.g. "examples/build.json"; its scene paths are relative to the
// assets folder all the same); a scene's name is its file name without folder and extension.
// Throws SceneLoadError listing every problem.
std::vector<BuildEntry> ReadBuild(const std::filesystem::path& assetDir, const std::string& buildFile = kBuildFile);
// The same, adding the problems to `problems` instead of throwing; the entries without a
// problem are returned.
std::vector<BuildEntry> ReadBuild(const std::filesystem::path& assetDir, std::vector<LoadProblem>& problems,
                                  const std::string& buildFile = kBuildFile);

// Points the application at an assets folder: Resources read from it, scenes are read by a
// JsonSceneSource, and the build is the one of its build list (build.json unless told).
// Throws SceneLoadError for a bad build list, and then changes nothing.
void UseAssetFolder(Application& app, const std::filesystem::path& assetDir, const std::string& buildFile = kBuildFile);

// Checks an assets folder without running anything: each build list (build.json unless
// told), every scene of them (read, checked and built into a throw-away scene), and every
// template under templates/ and data asset under resources/. Uses the classes registered
// with the application, and points its Resources at `assetDir`. Returns every problem found;
// none means sound.
std::vector<LoadProblem> ValidateBuild(Application& app, const std::filesystem::path& assetDir,
                                       const std::vector<std::string>& buildFiles = {kBuildFile});

}  // namespace engine
