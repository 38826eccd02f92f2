#pragma once
// A scene: an ordered set of scene objects loaded together.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Application;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene {
 public:
  Scene(Application& app, std::string name, std::string path, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  int BuildIndex() const { return buildIndex_; }  // -1 for scenes outside the build
  bool IsLoaded() const { return loaded_; }
  Application& App() const { return *app_; }

  // A new object at the end of the scene (as a child of `parent` when given). If the scene
  // is running, the object is live at once and its components get their creation steps
  // as they are attached.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

  // Every object, in scene-file order then creation order (parents before children).
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const {
    if (holes_ != 0) Compact();
    return objects_;
  }
  std::vector<SceneObject*> RootObjects() const;
  SceneObject* FindObject(std::string_view name) const;

  // The files the scene was made from (its scene file, then every template and data asset it
  // uses, as the assets name them), as the scene source tells; empty for scenes made by code.
  const std::vector<std::string>& SourceFiles() const { return sourceFiles_; }
  void SetSourceFiles(std::vector<std::string> files) { sourceFiles_ = std::move(files); }

 private:
  friend class Application;
  friend class SceneManager;
  friend class SceneObject;

  // Takes an object tree made elsewhere (a copy of a template, or a persistent object).
  void Adopt(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> Release(SceneObject& object);
  // Takes out an object whose destruction is being carried out, in constant time: its slot
  // stays empty until the next Compact, which closes every gap in one sweep. Any reading of
  // the object list compacts first, so no reader sees a gap.
  std::unique_ptr<SceneObject> TakeForDestruction(SceneObject& object);
  void Compact() const;
  // The places in Objects() of the objects that may have frame hooks, found again when the
  // application's HierarchyVersion() is not the one they were found at.
  const std::vector<size_t>& HookedObjects(uint64_t version);

  Application* app_;
  std::string name_;
  std::string path_;
  int buildIndex_;
  bool loaded_ = false;  // running: new objects are live
  // Slots emptied by TakeForDestruction are null until compacted; each object knows its slot.
  mutable std::vector<std::unique_ptr<SceneObject>> objects_;
  mutable size_t holes_ = 0;
  std::vector<std::string> sourceFiles_;
  std::vector<size_t> hooked_;
  uint64_t hookedVersion_ = 0;
  bool hookedFound_ = false;
};

}  // namespace engine
