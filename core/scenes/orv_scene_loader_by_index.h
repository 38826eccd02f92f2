#pragma once
// Loads a scene of the build by its build index, at the end of the frame:
//
//   {"type": "OrvSceneLoaderByIndex", "sceneBuildIndex": 2, "mode": "Single"}
//
// Load() loads sceneBuildIndex with mode; Load(i) loads index i in single mode and
// Load(i, mode) with that mode, leaving the stored index and mode as they are. Designer-wired
// operations: "Load", "LoadIndex" (argument: the index; single mode) and "LoadIndexAdditive"
// (argument: the index; additive mode).

#include "core/scenes/orv_scene_loader_base.h"

class OrvSceneLoaderByIndex : public OrvSceneLoaderBase, public IOrvSceneLoaderByIndex {
 public:
  using IOrvSceneLoaderByIndex::Load;

  int SceneBuildIndex() const override { return sceneBuildIndex; }
  void SetSceneBuildIndex(int value) override { sceneBuildIndex = value; }

  void Load() override;
  void Load(int sceneBuildIndex) override;
  void Load(int sceneBuildIndex, engine::LoadSceneMode mode) override;
  void LoadIndexAdditive(int sceneBuildIndex) { Load(sceneBuildIndex, engine::LoadSceneMode::Additive); }

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvSceneLoaderBase>()
        .Field("sceneBuildIndex", &OrvSceneLoaderByIndex::sceneBuildIndex)
        .Operation("Load", static_cast<void (OrvSceneLoaderByIndex::*)()>(&OrvSceneLoaderByIndex::Load))
        .Operation("LoadIndex", static_cast<void (OrvSceneLoaderByIndex::*)(int)>(&OrvSceneLoaderByIndex::Load))
        .Operation("LoadIndexAdditive", &OrvSceneLoaderByIndex::LoadIndexAdditive);
  }

 protected:
  int sceneBuildIndex = 0;
};
