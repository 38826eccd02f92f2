#pragma once
// The scene manager: the build's scene list, loads by build index or name (single or
// additive, at the end of the frame or in the background) and loaded / unloaded notifications.

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/reactive/subject.h"

namespace engine {

class Application;

struct BuildEntry {
  std::string path;  // as the build's scene list gives it, e.g. "scenes/Level1.json"
  std::string name;  // the file name without folder and extension, e.g. "Level1"
};

// A scene file read and checked, ready to be built on the main thread.
struct PreparedScene {
  virtual ~PreparedScene() = default;
};

// Turns scene files into scenes. Prepare may run on a worker thread; Build runs on the main
// thread. Both throw SceneLoadError (or any std::exception) for a broken file.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual std::shared_ptr<PreparedScene> Prepare(const std::string& path) const = 0;
  virtual void Build(const PreparedScene& prepared, Scene& into) const = 0;
};

// The progress of one load.
struct SceneLoadOperation {
  bool isDone = false;
  bool failed = false;
  std::string error;
  float progress = 0.0f;
  int buildIndex = -1;
};

struct SceneLoadedEvent {
  Scene* scene;
  LoadSceneMode mode;
};

// A load that failed: the scene it was for (-1 when the request named no build scene) and why.
struct SceneLoadFailedEvent {
  int buildIndex;
  std::string error;
};

class SceneManager {
 public:
  explicit SceneManager(Application& app);
  ~SceneManager();

  void SetSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
  const SceneSource* Source() const { return source_.get(); }
  void SetBuild(std::vector<BuildEntry> scenes) { build_ = std::move(scenes); }
  const std::vector<BuildEntry>& Build() const { return build_; }
  int SceneCountInBuild() const { return static_cast<int>(build_.size()); }
  // Index of the build scene with this name or path, or -1.
  int BuildIndexOf(std::string_view nameOrPath) const;

  // Loads take effect at the end of the current frame.
  std::shared_ptr<SceneLoadOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneLoadOperation> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // The file is read and checked on a worker thread at once; the scene is built on the main
  // thread at the end of the next frame (or later, if reading takes longer).
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads at the end of the frame.
  void UnloadScene(Scene& scene);

  // An empty running scene outside the build (tests and tools place objects in it).
  Scene& CreateScene(std::string name);

  // Loaded scenes in load order; the persistent scene is not among them.
  std::vector<Scene*> LoadedScenes() const;
  // The persistent scene, then the loaded scenes in load order: the order of searches and
  // frame calls.
  const std::vector<std::unique_ptr<Scene>>& AllScenes() const { return scenes_; }
  Scene& PersistentScene() { return *scenes_.front(); }
  // Where new objects go: the first loaded scene, or the persistent one when none is loaded.
  Scene& ActiveScene();
  Scene* FindScene(std::string_view name) const;

  Subject<SceneLoadedEvent>& SceneLoaded() { return loaded_; }
  Subject<Scene*>& SceneUnloaded() { return unloaded_; }
  // Raised for every load that fails, after its error is logged: at once for a request that
  // cannot be carried out, when the scene is built for one whose file cannot be read or built.
  // The scenes that were open stay open.
  Subject<SceneLoadFailedEvent>& SceneLoadFailed() { return loadFailed_; }

  bool HasPendingLoads() const { return !pending_.empty() || !unloads_.empty(); }
  // Carries out due loads and unloads (the application calls it at the end of each frame).
  void ProcessPending();
  // Destroys every scene (application teardown).
  void UnloadAll();

 private:
  struct Pending {
    int buildIndex;
    LoadSceneMode mode;
    bool background;
    int64_t requestFrame;
    std::shared_future<std::shared_ptr<PreparedScene>> prepared;
    std::shared_ptr<SceneLoadOperation> op;
  };
  std::shared_ptr<SceneLoadOperation> Request(int buildIndex, LoadSceneMode mode, bool background);
  std::shared_ptr<SceneLoadOperation> Fail(std::string message, int buildIndex = -1);
  void Finish(Pending& p);
  void Unload(Scene& scene);

  Application& app_;
  std::unique_ptr<SceneSource> source_;
  std::vector<BuildEntry> build_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // [0] is the persistent scene
  std::vector<Pending> pending_;
  std::vector<Scene*> unloads_;
  Subject<SceneLoadedEvent> loaded_;
  Subject<Scene*> unloaded_;
  Subject<SceneLoadFailedEvent> loadFailed_;
};

}  // namespace engine
