/*
 * Runs a routine that waits and then triggers the referenced loader with its own settings.
 */
#include "core/scenes/orv_scene_invoker_after_seconds.h"

#include "engine/core/application.h"

void OrvSceneInvokerAfterSeconds::Awake() {
  if (initializeOnAwake) StartRoutine(InvokeAfterSeconds());
}

void OrvSceneInvokerAfterSeconds::Start() {
  if (initializeOnStart) StartRoutine(InvokeAfterSeconds());
}

engine::Routine OrvSceneInvokerAfterSeconds::InvokeAfterSeconds() {
  // Zero or negative seconds skip the wait.
  if (seconds > 0.0f) co_await engine::WaitSeconds(seconds);
  // Read after the wait, so a loader assigned meanwhile is used.
  if (OrvSceneLoaderBase* loader = sceneLoader.Get()) {
    loader->Load();
  } else {
    App().GetLog().Error("OrvSceneInvokerAfterSeconds has no scene loader; no scene is loaded", this);
  }
}
