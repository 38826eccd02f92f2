/*
 * Turns a build list file into checked scene entries, then either installs them in an application
 * or uses them to check a whole assets folder. UseAssetFolder takes the throwing ReadBuild, so a
 * single problem stops the switch before the application is touched. ValidateBuild takes the
 * collecting one and goes on, gathering the problems of lists, scenes, templates and data assets
 * in one vector.
 */
#include "engine/data/build_list.h"

#include <algorithm>
#include <map>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/data/asset_files.h"
#include "engine/data/json_scene_source.h"
#include "engine/data/resources.h"

namespace engine {

namespace {

// A missing folder gives an empty list, so it is no problem in itself. Names keep the folder in
// front, with forward slashes: fx/Spark.json found under "templates" is returned as
// templates/fx/Spark.json.
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& assetDir, const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  const std::filesystem::path dir = assetDir / folder;
  if (!std::filesystem::is_directory(dir, ec)) return files;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      // Lexically: a linked folder (or file) keeps the name it has in the assets folder.
      files.push_back((std::filesystem::path(folder) / it->path().lexically_relative(dir)).generic_string());
  }
  // Directory iteration has no fixed order; sorting keeps reported problems in the same order from
  // run to run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// Unreadable text, bad JSON or a wrong shape returns an empty build at once, while a fault in one
// entry skips just that entry. New problems go after those already in `problems`, so several lists
// can share one vector.
std::vector<BuildEntry> ReadBuild(const std::filesystem::path& assetDir, std::vector<LoadProblem>& problems,
                                  const std::string& buildFile) {
  std::vector<BuildEntry> build;
  auto problem = [&](std::string path, std::string message) {
    problems.push_back({buildFile, std::move(path), std::move(message)});
  };
  if (std::string bad = CheckAssetPath(buildFile); !bad.empty()) {
    problem("", bad);
    return build;
  }
  std::string text;
  std::string error;
  if (!ReadTextFile(AssetFile(assetDir, buildFile), text, error)) {
    problem("", "cannot read the build list in '" + assetDir.string() + "': " + error);
    return build;
  }
  Json j;
  std::string where;
  if (!ParseJson(text, j, error, &where)) {
    problem(where, error);
    return build;
  }
  if (!j.is_object()) {
    problem("", "expected {\"scenes\": [\"scenes/<Name>.json\", ...]}, got " + JsonKind(j));
    return build;
  }
  // An unknown key is reported without stopping, so the scene entries are still checked in the
  // same run.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "scenes") problem("/" + it.key(), UnknownName("key", it.key(), {"scenes"}));
  auto scenes = j.find("scenes");
  if (scenes == j.end()) {
    problem("", "the build list needs a \"scenes\" list");
    return build;
  }
  if (!scenes->is_array()) {
    problem("/scenes", "expected a list of scene files, got " + JsonKind(*scenes));
    return build;
  }
  if (scenes->empty()) problem("/scenes", "the build lists no scenes; the first one is the start scene");
  // Maps each accepted name to its index in the file. With scenes/Level1.json at 0 and
  // bonus/Level1.json at 2, both stems are Level1, so the second is refused and the message points
  // to /scenes/0.
  std::map<std::string, size_t> names;
  for (size_t i = 0; i < scenes->size(); ++i) {
    const std::string at = "/scenes/" + std::to_string(i);
    const Json& entry = (*scenes)[i];
    if (!entry.is_string()) {
      problem(at, "expected a scene file such as \"scenes/Level1.json\", got " + JsonKind(entry));
      continue;
    }
    const std::string path = entry.get<std::string>();
    if (std::string bad = CheckAssetPath(path); !bad.empty()) {
      problem(at, bad);
      continue;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(AssetFile(assetDir, path), ec)) {
      problem(at, "no scene file '" + path + "'");
      continue;
    }
    std::string name = std::filesystem::path(path).stem().string();
    if (auto [it, added] = names.try_emplace(name, i); !added) {
      problem(at, "a scene named '" + name + "' is already in the build (at /scenes/" + std::to_string(it->second) +
                      "); scenes are loaded by name, so names must differ");
      continue;
    }
    // Skipped entries leave no gap: if entry 1 of three is bad, entry 2 ends up at index 1 here.
    build.push_back({path, std::move(name)});
  }
  return build;
}

std::vector<BuildEntry> ReadBuild(const std::filesystem::path& assetDir, const std::string& buildFile) {
  std::vector<LoadProblem> problems;
  std::vector<BuildEntry> build = ReadBuild(assetDir, problems, buildFile);
  if (!problems.empty()) throw SceneLoadError(std::move(problems));
  return build;
}

void UseAssetFolder(Application& app, const std::filesystem::path& assetDir, const std::string& buildFile) {
  std::vector<BuildEntry> build = ReadBuild(assetDir, buildFile);
  Resources::Of(app).SetAssetDir(assetDir);
  app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
  app.Scenes().SetBuild(std::move(build));
}

std::vector<LoadProblem> ValidateBuild(Application& app, const std::filesystem::path& assetDir,
                                       const std::vector<std::string>& buildFiles) {
  std::vector<LoadProblem> problems;
  Resources& resources = Resources::Of(app);
  resources.SetAssetDir(assetDir);
  const JsonSceneSource source(app);
  // Catches per file, so one bad file does not hide the rest. A SceneLoadError brings its whole
  // problem list; another standard exception becomes one problem with the file name and no path
  // inside it.
  auto attempt = [&](const std::string& file, auto&& load) {
    try {
      load();
    } catch (const SceneLoadError& e) {
      AppendUnique(problems, e.Problems());
    } catch (const std::exception& e) {
      AppendUnique(problems, {{file, "", e.what()}});
    }
  };
  for (const std::string& buildFile : buildFiles) {
    const std::vector<BuildEntry> build = ReadBuild(assetDir, problems, buildFile);
    for (size_t i = 0; i < build.size(); ++i) {
      attempt(build[i].path, [&] {
        std::shared_ptr<PreparedScene> prepared = source.Prepare(build[i].path);
        Scene scratch(app, build[i].name, build[i].path, static_cast<int>(i));  // never loaded, never live
        source.Build(*prepared, scratch);
      });
    }
  }
  // These folders are walked whole, so files that no scene uses are checked too. Loading is the
  // check; the results are dropped.
  for (const auto& file : JsonFilesUnder(assetDir, "templates")) attempt(file, [&] { resources.Template(file); });
  for (const auto& file : JsonFilesUnder(assetDir, "resources")) attempt(file, [&] { resources.LoadAsset(file); });
  return problems;
}

}  // namespace engine
