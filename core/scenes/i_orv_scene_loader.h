#pragma once
// Contracts of the scene loaders: load a scene of the build with a load mode, by build index
// or by name. Implemented by OrvSceneLoaderByIndex, OrvSceneLoaderByName and their background
// variants; code that only triggers a load (OrvSceneInvokerAfterSeconds) holds the base.

#include <string>

#include "engine/core/scene.h"

class IOrvSceneLoader {
 public:
  virtual ~IOrvSceneLoader() = default;
  virtual engine::LoadSceneMode Mode() const = 0;
  virtual void SetMode(engine::LoadSceneMode mode) = 0;
  // Loads the loader's own scene with its own mode.
  virtual void Load() = 0;
};

class IOrvSceneLoaderByIndex : public virtual IOrvSceneLoader {
 public:
  using IOrvSceneLoader::Load;
  virtual int SceneBuildIndex() const = 0;
  virtual void SetSceneBuildIndex(int sceneBuildIndex) = 0;
  // Loads that scene in single mode; the stored index and mode stay as they are.
  virtual void Load(int sceneBuildIndex) = 0;
  virtual void Load(int sceneBuildIndex, engine::LoadSceneMode mode) = 0;
};

class IOrvSceneLoaderByName : public virtual IOrvSceneLoader {
 public:
  using IOrvSceneLoader::Load;
  virtual const std::string& SceneName() const = 0;
  virtual void SetSceneName(std::string sceneName) = 0;
  // Loads that scene in single mode; the stored name and mode stay as they are.
  virtual void Load(const std::string& sceneName) = 0;
  virtual void Load(const std::string& sceneName, engine::LoadSceneMode mode) = 0;
};
