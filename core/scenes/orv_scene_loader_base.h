#pragma once
// The base of the scene-placed loaders: a behaviour component with the load mode as a setting
// ("mode": "Single" or "Additive"; default single). Subclasses say which scene Load() loads.

#include "core/scenes/i_orv_scene_loader.h"
#include "engine/core/component.h"
#include "engine/data/load_scene_mode.h"
#include "engine/data/reflection.h"

class OrvSceneLoaderBase : public engine::Component, public virtual IOrvSceneLoader {
 public:
  OrvSceneLoaderBase() { SetUsesFrameHooks(false); }

  engine::LoadSceneMode Mode() const override { return mode; }
  void SetMode(engine::LoadSceneMode value) override { mode = value; }
  void Load() override = 0;

  template <class B>
  static void Reflect(B& t) {
    t.Field("mode", &OrvSceneLoaderBase::mode).Operation("Load", &OrvSceneLoaderBase::Load);
  }

 protected:
  engine::LoadSceneMode mode = engine::LoadSceneMode::Single;
};
