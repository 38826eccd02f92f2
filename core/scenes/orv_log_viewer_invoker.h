#pragma once
// Removes the in-game log viewer from a scene: Execute() destroys logViewerObject and then the
// invoker's own scene object (so put the invoker on an object of its own). It runs on creation
// when invokeOnAwake is set and before the first frame when invokeOnStart is set (the default);
// with both off it waits for Execute, which a designer can wire ("operation": "Execute").
//
//   {"name": "Release", "components": [{"type": "OrvLogViewerInvoker", "logViewerObject": {"ref": "logViewer"}}]}
//
// Without a log viewer object it logs an error and still removes its own object.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/data/reflection.h"

class OrvLogViewerInvoker : public engine::Component {
 public:
  OrvLogViewerInvoker() { SetUsesFrameHooks(false); }

  void Awake() override;
  void Start() override;
  virtual void Execute();

  template <class B>
  static void Reflect(B& t) {
    t.Field("invokeOnAwake", &OrvLogViewerInvoker::invokeOnAwake)
        .Field("invokeOnStart", &OrvLogViewerInvoker::invokeOnStart)
        .Field("logViewerObject", &OrvLogViewerInvoker::logViewerObject)
        .Operation("Execute", &OrvLogViewerInvoker::Execute);
  }

  bool invokeOnAwake = false;
  bool invokeOnStart = true;
  engine::Ref<engine::SceneObject> logViewerObject;
};
