/*
 * Loads a scene in two steps that share one prepared object: Prepare fills it with the parsed
 * documents and throws if they hold problems, and Build later turns those documents into objects
 * in the given scene.
 */
#include "engine/data/json_scene_source.h"

#include "engine/data/resources.h"
#include "engine/data/tree_builder.h"
#include "engine/data/type_registry.h"

namespace engine {

JsonSceneSource::JsonSceneSource(Application& app)
    : app_(&app),
      registry_(&TypeRegistry::Of(app)),
      resources_(&Resources::Of(app)),
      assetDir_(resources_->AssetDir()) {}

std::shared_ptr<PreparedScene> JsonSceneSource::Prepare(const std::string& path) const {
  auto prepared = std::make_shared<JsonPreparedScene>();
  prepared->path = path;
  prepared->documents = std::make_unique<DocumentSet>();
  // The reader is a temporary, so the document must outlive it in the set, which the prepared
  // scene keeps beside this pointer.
  prepared->scene = &DocumentReader(*registry_, assetDir_, *prepared->documents).Read(DocumentKind::Scene, path);
  std::vector<LoadProblem> problems = prepared->documents->Problems();
  if (!problems.empty()) throw SceneLoadError(std::move(problems));
  return prepared;
}

void JsonSceneSource::Build(const PreparedScene& prepared, Scene& into) const {
  const auto* scene = dynamic_cast<const JsonPreparedScene*>(&prepared);
  if (!scene || !scene->scene) throw SceneLoadError("", "", "JsonSceneSource: the scene was not prepared by it");
  // The documents came from the folder remembered at construction, while building uses the
  // resources' current one.
  if (resources_->AssetDir() != assetDir_)
    throw SceneLoadError(scene->path, "", "the assets folder changed since this scene source was made");
  // Each later throw leaves before Commit is reached.
  Resources::Transaction tx(*resources_);
  TreeBuilder builder(*app_, *resources_, scene->documents.get(), *scene->scene, into);
  builder.BuildScene();
  if (!builder.Problems().empty()) throw SceneLoadError(builder.Problems());
  tx.Commit();
  std::vector<std::string> files;
  for (const auto& doc : scene->documents->All()) files.push_back(doc->path);
  into.SetSourceFiles(std::move(files));
}

}  // namespace engine
