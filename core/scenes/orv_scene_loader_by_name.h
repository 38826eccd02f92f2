#pragma once
// Loads a scene of the build by its name, at the end of the frame:
//
//   {"type": "OrvSceneLoaderByName", "sceneName": "KitGallery"}
//
// Load() loads sceneName with mode; Load(name) loads that scene in single mode and
// Load(name, mode) with that mode, leaving the stored name and mode as they are. Designer-wired
// operations: "Load", "LoadName" (argument: the scene name; single mode) and
// "LoadNameAdditive" (argument: the scene name; additive mode).

#include <string>

#include "core/scenes/orv_scene_loader_base.h"

class OrvSceneLoaderByName : public OrvSceneLoaderBase, public IOrvSceneLoaderByName {
 public:
  using IOrvSceneLoaderByName::Load;

  const std::string& SceneName() const override { return sceneName; }
  void SetSceneName(std::string value) override { sceneName = std::move(value); }

  void Load() override;
  void Load(const std::string& sceneName) override;
  void Load(const std::string& sceneName, engine::LoadSceneMode mode) override;
  void LoadNameAdditive(const std::string& sceneName) { Load(sceneName, engine::LoadSceneMode::Additive); }

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvSceneLoaderBase>()
        .Field("sceneName", &OrvSceneLoaderByName::sceneName)
        .Operation("Load", static_cast<void (OrvSceneLoaderByName::*)()>(&OrvSceneLoaderByName::Load))
        .Operation("LoadName",
                   static_cast<void (OrvSceneLoaderByName::*)(const std::string&)>(&OrvSceneLoaderByName::Load))
        .Operation("LoadNameAdditive", &OrvSceneLoaderByName::LoadNameAdditive);
  }

 protected:
  std::string sceneName;
};
