#pragma once
// One level scene of the build, found by its name during discovery and never changed after.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

// How a scene is loaded, with the physics-scene choice of the engine's load parameters.
enum class OhcLocalPhysicsMode { None = 0, Physics3D = 1 };
struct OhcLoadSceneParameters {
  engine::LoadSceneMode loadSceneMode = engine::LoadSceneMode::Single;
  OhcLocalPhysicsMode localPhysicsMode = OhcLocalPhysicsMode::None;
};

class OhcLevelScene {
 public:
  OhcLevelScene() = default;
  OhcLevelScene(bool isTutorial, int buildIndex, int levelIndex, std::string name, std::string path)
      : IsTutorial(isTutorial),
        BuildIndex(buildIndex),
        LevelIndex(levelIndex),
        Name(std::move(name)),
        Path(std::move(path)) {}

  bool IsTutorial = false;
  int BuildIndex = 0;
  int LevelIndex = 0;
  std::string Name;
  std::string Path;

  // At the end of the frame, replacing the loaded scenes (or with the given mode).
  void Load() const { Load(engine::LoadSceneMode::Single); }
  void Load(engine::LoadSceneMode mode) const;
  void Load(const OhcLoadSceneParameters& parameters) const { Load(parameters.loadSceneMode); }
  // In the background; every loaded scene but persistent objects is replaced.
  std::shared_ptr<engine::SceneLoadOperation> LoadAsync() const { return LoadAsync(engine::LoadSceneMode::Single); }
  std::shared_ptr<engine::SceneLoadOperation> LoadAsync(engine::LoadSceneMode mode) const;
  std::shared_ptr<engine::SceneLoadOperation> LoadAsync(const OhcLoadSceneParameters& parameters) const {
    return LoadAsync(parameters.loadSceneMode);
  }

  nlohmann::ordered_json ToTrace() const;
  friend bool operator==(const OhcLevelScene&, const OhcLevelScene&) = default;
};
