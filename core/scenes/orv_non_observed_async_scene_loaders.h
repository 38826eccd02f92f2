#pragma once
// The background variants of the scene loaders: each load starts a background load (read on
// a worker thread, built on the main thread at the end of a later frame) and returns at once,
// keeping nothing of it, so nobody is told when it finishes. Same settings and operations as
// the loaders they derive from:
//
//   {"type": "OrvNonObservedAsyncSceneLoaderByName", "sceneName": "Level1", "mode": "Additive"}

#include <string>

#include "core/scenes/orv_scene_loader_by_index.h"
#include "core/scenes/orv_scene_loader_by_name.h"

class OrvNonObservedAsyncSceneLoaderByIndex : public OrvSceneLoaderByIndex {
 public:
  using OrvSceneLoaderByIndex::Load;
  void Load() override;
  void Load(int sceneBuildIndex) override;
  void Load(int sceneBuildIndex, engine::LoadSceneMode mode) override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvSceneLoaderByIndex>();
  }
};

class OrvNonObservedAsyncSceneLoaderByName : public OrvSceneLoaderByName {
 public:
  using OrvSceneLoaderByName::Load;
  void Load() override;
  void Load(const std::string& sceneName) override;
  void Load(const std::string& sceneName, engine::LoadSceneMode mode) override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvSceneLoaderByName>();
  }
};
