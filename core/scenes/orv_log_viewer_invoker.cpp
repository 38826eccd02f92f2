/*
 * Awake and Start are flag-gated ways into Execute, which does the removal.
 */
#include "core/scenes/orv_log_viewer_invoker.h"

#include "engine/core/application.h"

void OrvLogViewerInvoker::Awake() {
  if (invokeOnAwake) Execute();
}

void OrvLogViewerInvoker::Start() {
  if (invokeOnStart) Execute();
}

void OrvLogViewerInvoker::Execute() {
  if (engine::SceneObject* viewer = logViewerObject.Get()) {
    App().Destroy(*viewer);
  } else {
    App().GetLog().Error("OrvLogViewerInvoker has no log viewer object to remove", this);
  }
  // Comes last because the steps above still use this component.
  App().Destroy(Owner());
}
