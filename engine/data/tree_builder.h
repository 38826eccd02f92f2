#pragma once
// Building checked scene, template and data-asset files into engine objects (main thread).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/string_map.h"
#include "engine/data/read_context.h"
#include "engine/data/scene_document.h"

namespace engine {

class Application;
class Resources;
class Scene;
class SceneObject;
class Transform;
class Component;
class TypeInfo;

// Resolves the templates and data assets a file uses through the application's Resources,
// building them on first use; their problems join this file's.
class BuildingScope : public ReferenceScope {
 public:
  BuildingScope(Resources& resources, const DocumentSet* docs) : resources_(resources), docs_(docs) {}

  const SceneObject* UseTemplate(const std::string& path, ReadContext& ctx) override;
  DataAsset* UseAsset(const std::string& path, ReadContext& ctx) override;
  std::shared_ptr<Sprite> UseSprite(const std::string& path, ReadContext& ctx) override;
  std::vector<LoadProblem>& Problems() { return problems_; }

 protected:
  Resources& resources_;
  const DocumentSet* docs_;
  std::vector<LoadProblem> problems_;
};

// Builds the object trees of a checked scene or template file into a scene that is not
// running: objects in file order (parents before children), then every setting, so that
// references may point forward.
class TreeBuilder final : public BuildingScope {
 public:
  TreeBuilder(Application& app, Resources& resources, const DocumentSet* docs, const Document& doc, Scene& into);

  // A scene file: its objects, then their settings.
  void BuildScene();
  // A template file, in two steps: its tree (returns the root, or null after a problem),
  // then the settings.
  SceneObject* CreateTemplateTree();
  void ApplySettings();

  const ObjectTarget* FindObject(std::string_view id) const override;

 private:
  struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const Json* json;
    ReadContext::Place place;
  };
  struct PendingOverrides {
    SceneObject* copy;
    const Json* json;
    ReadContext::Place place;
  };

  SceneObject* CreateObject(const Json& j, Transform* parent);
  void ApplyOverrides(const PendingOverrides& p);

  Application& app_;
  const Document& doc_;
  Scene& into_;
  ReadContext ctx_;
  StringMap<ObjectTarget> ids_;
  std::vector<ReadContext::Step> places_;  // where the pending settings are in the file
  std::vector<PendingComponent> components_;
  std::vector<PendingOverrides> overrides_;
};

}  // namespace engine
