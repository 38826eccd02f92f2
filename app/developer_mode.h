#pragma once
// The game's developer mode: it plays the scene editor's part for the debug drawers
// (kit/debug), drawing their gizmos over any level or example. Three modes:
//   Off       nothing is drawn (the gizmo layer is off, or never made);
//   All       every object counts as selected: each drawer draws in its own mode;
//   Selected  as an editor with one object selected: drawers that draw always
//             (isDrawGizmosWhenSelected false) draw, and the selected object's drawers (and
//             its children's) draw their selected-only gizmos too.
// The selected object is the one under the player's last tap or click: of the objects with a
// drawer, the one whose position shows nearest to the touch, within kPickPixels; a touch
// farther from all of them selects nothing. Taps still play the game as usual.
//
// On a desktop the G key cycles Off -> All -> Selected -> Off. `pinball --gizmos` starts in All.
//
//   DeveloperMode::Of(app).SetMode(GizmoMode::All);
//
// A run that never makes the developer mode (a headless run without --gizmos) pays nothing;
// while it is Off it only looks at the key and the touches.

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/input/key.h"

namespace app {

enum class GizmoMode { Off, All, Selected };

class DeveloperMode final : public engine::EngineSystem {
 public:
  static constexpr engine::Key kCycleKey = engine::Key::G;
  static constexpr float kPickPixels = 40.0f;

  explicit DeveloperMode(engine::Application& app);
  ~DeveloperMode() override;
  DeveloperMode(const DeveloperMode&) = delete;
  DeveloperMode& operator=(const DeveloperMode&) = delete;

  static DeveloperMode& Of(engine::Application& app) { return app.State<DeveloperMode>(); }

  GizmoMode Mode() const { return mode_; }
  void SetMode(GizmoMode mode);
  // Off -> All -> Selected -> Off.
  void CycleMode();
  // The object under the last tap (null when none, or when it is gone).
  engine::SceneObject* Selected() const { return selected_.Get(); }

  // After every frame: reads the key and the taps, then asks the drawers for their gizmos.
  void Render() override;

 private:
  void Pick();
  void Dispatch();

  engine::Application* app_;
  GizmoMode mode_ = GizmoMode::Off;
  engine::Ref<engine::SceneObject> selected_;
};

// "off", "all", "selected".
const char* GizmoModeName(GizmoMode mode);

}  // namespace app
