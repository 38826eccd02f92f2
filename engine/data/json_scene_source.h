#pragma once
// Scenes read from JSON files of the assets folder (see docs/scene-format.md).
//
//   engine::Resources::Of(app).SetAssetDir("assets");
//   app.Scenes().SetSource(std::make_unique<engine::JsonSceneSource>(app));
//
// Prepare reads, parses and checks the scene file with every template and data asset it
// uses; it reads only the type registry, so it may run on a worker thread. Build makes the
// objects on the main thread (not yet live: the scene manager runs their creation steps).
// Both throw SceneLoadError listing every problem found.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/data/scene_document.h"

namespace engine {

class Application;
class Resources;
class TypeRegistry;

// A scene file read and checked, with the templates and data assets it uses.
struct JsonPreparedScene : PreparedScene {
  std::string path;
  std::unique_ptr<DocumentSet> documents;
  const Document* scene = nullptr;
};

class JsonSceneSource : public SceneSource {
 public:
  // Uses the application's type registry, its Resources and their assets folder (as set now).
  explicit JsonSceneSource(Application& app);

  std::shared_ptr<PreparedScene> Prepare(const std::string& path) const override;
  void Build(const PreparedScene& prepared, Scene& into) const override;

 private:
  Application* app_;
  const TypeRegistry* registry_;
  Resources* resources_;
  std::filesystem::path assetDir_;
};

}  // namespace engine
