#pragma once
// Triggers a scene loader after a delay of game time:
//
//   {"type": "OrvSceneInvokerAfterSeconds", "seconds": 3,
//    "sceneLoader": {"ref": "loader", "component": "OrvSceneLoaderByName"}}
//
// On creation when initializeOnAwake is set, and before the first frame when initializeOnStart
// is set (both set: two waits run side by side and the loader is called twice), it waits
// `seconds` of game time and then calls sceneLoader's Load(); with seconds <= 0 it calls it at
// once, in the same frame. The wait belongs to the component: deactivated, disabled or
// destroyed before it ends, it loads nothing. Without a loader it logs an error.

#include "core/scenes/orv_scene_loader_base.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/data/reflection.h"

class OrvSceneInvokerAfterSeconds : public engine::Component {
 public:
  OrvSceneInvokerAfterSeconds() { SetUsesFrameHooks(false); }

  void Awake() override;
  void Start() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("initializeOnAwake", &OrvSceneInvokerAfterSeconds::initializeOnAwake)
        .Field("initializeOnStart", &OrvSceneInvokerAfterSeconds::initializeOnStart)
        .Field("sceneLoader", &OrvSceneInvokerAfterSeconds::sceneLoader)
        .Field("seconds", &OrvSceneInvokerAfterSeconds::seconds);
  }

  bool initializeOnAwake = false;
  bool initializeOnStart = true;
  engine::Ref<OrvSceneLoaderBase> sceneLoader;
  float seconds = 2.0f;

 protected:
  virtual engine::Routine InvokeAfterSeconds();
};
