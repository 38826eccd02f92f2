#pragma once
// The base of the debug drawers: components that draw lines and spheres on the gizmo layer
// (engine/debug/gizmos.h) to show a level designer invisible things. Only the editor draws
// them; this game has no editor, and its developer mode (`pinball --gizmos`, or the G key on
// a desktop) plays the editor's part: it calls OnDrawGizmos on every drawer each frame and
// OnDrawGizmosSelected on the drawers it counts as selected. Each drawer draws in exactly one
// of the two: while selected (`isDrawGizmosWhenSelected`, the default) or always.
//
//   {"type": "OrvSphereGizmosDrawer", "radius": 0.5, "isDrawGizmosWhenSelected": false}
//
// Every drawing step first checks that the editor runs (IsEditor: the developer overlay is on),
// so a normal run draws nothing whatever the settings.

#include "engine/core/component.h"
#include "engine/debug/gizmos.h"

class OrvGizmosDrawerBase : public engine::Component {
 public:
  bool IsDrawGizmos() const { return _isDrawGizmos; }
  void SetIsDrawGizmos(bool value) { _isDrawGizmos = value; }
  bool IsDrawGizmosWhenSelected() const { return _isDrawGizmosWhenSelected; }
  void SetIsDrawGizmosWhenSelected(bool value) { _isDrawGizmosWhenSelected = value; }

  // The editor's hook for every redraw: draws when drawing is on and not kept to selection.
  virtual void OnDrawGizmos();
  // The editor's hook for a selected object: draws when drawing is on and kept to selection.
  virtual void OnDrawGizmosSelected();
  // Draws this drawer's lines and spheres on the gizmo layer.
  virtual void OnGizmos() = 0;

  // Whether the program runs in the editor's part: the application's gizmo layer is on.
  static bool IsEditor(engine::Application& app);

  template <class B>
  static void Reflect(B& t) {
    t.Field("isDrawGizmos", &OrvGizmosDrawerBase::_isDrawGizmos)
        .Field("isDrawGizmosWhenSelected", &OrvGizmosDrawerBase::_isDrawGizmosWhenSelected);
  }

 protected:
  // The layer OnGizmos draws on (made on first use).
  engine::Gizmos& Layer() const { return engine::Gizmos::Of(App()); }

  bool _isDrawGizmos = true;
  bool _isDrawGizmosWhenSelected = true;
};
