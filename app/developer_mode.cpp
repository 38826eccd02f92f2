/*
 * Render runs once a frame and works in a fixed order: key, pick, dispatch, so a new mode or
 * selection already shows in that frame's gizmos. Both passes look the drawers up afresh, so no
 * drawer pointer is kept between frames; only the mode and the selection last.
 */
#include "app/developer_mode.h"

#include <string>

#include "engine/core/camera.h"
#include "engine/core/transform.h"
#include "engine/debug/gizmos.h"
#include "engine/input/input.h"
#include "kit/debug/orv_gizmos_drawer_base.h"

namespace app {

DeveloperMode::DeveloperMode(engine::Application& app) : app_(&app) { app.AddSystem(*this, engine::SystemOrder::Game); }

DeveloperMode::~DeveloperMode() { app_->RemoveSystem(*this); }

void DeveloperMode::SetMode(GizmoMode mode) {
  mode_ = mode;
  // Off leaves the layer as it is when it was never made; otherwise the layer follows the mode.
  if (mode == GizmoMode::Off) {
    if (engine::Gizmos* layer = engine::Gizmos::Find(*app_)) layer->SetEnabled(false);
  } else {
    engine::Gizmos::Of(*app_).SetEnabled(true);
  }
}

void DeveloperMode::CycleMode() {
  SetMode(mode_ == GizmoMode::Off ? GizmoMode::All : mode_ == GizmoMode::All ? GizmoMode::Selected : GizmoMode::Off);
  app_->GetLog().Info(std::string("gizmos: ") + GizmoModeName(mode_));
}

void DeveloperMode::Render() {
  engine::Input& input = engine::Input::Of(*app_);
  if (input.GetKeyDown(kCycleKey)) CycleMode();
  // Taps made while Off are not looked at, so an earlier selection is still there when the mode
  // comes back.
  if (mode_ == GizmoMode::Off) return;
  Pick();
  Dispatch();
}

void DeveloperMode::Pick() {
  const engine::Input& input = engine::Input::Of(*app_);
  const engine::Touch* tap = nullptr;
  // With several touches beginning in one frame, the last in the list counts.
  for (const engine::Touch& t : input.Touches())
    if (t.phase == engine::TouchPhase::Began) tap = &t;
  if (!tap) return;
  // Cleared before the camera check and the search, so a tap that finds nothing deselects.
  selected_.Reset();
  const engine::Camera* camera = engine::Camera::Main(*app_);
  if (!camera) return;
  // Distances stay squared: the limit is 40 * 40 = 1600, and a drawer 24 px across and 32 px down
  // (576 + 1024) just counts. On a tie the later drawer wins.
  float best = kPickPixels * kPickPixels;
  for (OrvGizmosDrawerBase* drawer : app_->FindObjectsOfType<OrvGizmosDrawerBase>()) {
    const engine::Vec3 p = camera->WorldToScreenPoint(drawer->GetTransform().Position());
    if (!(p.z > 0.0f)) continue;  // behind the camera
    const float dx = p.x - tap->position.x, dy = p.y - tap->position.y;
    const float d = dx * dx + dy * dy;
    if (d <= best) {
      best = d;
      selected_ = &drawer->Owner();
    }
  }
}

void DeveloperMode::Dispatch() {
  engine::SceneObject* selected = Selected();
  for (OrvGizmosDrawerBase* drawer : app_->FindObjectsOfType<OrvGizmosDrawerBase>()) {
    if (!drawer->Enabled()) continue;
    drawer->OnDrawGizmos();
    // The null check must come before the dereference: in Selected mode there may be no selection.
    const bool isSelected =
        mode_ == GizmoMode::All ||
        (selected && (&drawer->Owner() == selected || drawer->GetTransform().IsChildOf(selected->GetTransform())));
    if (isSelected) drawer->OnDrawGizmosSelected();
  }
}

const char* GizmoModeName(GizmoMode mode) {
  switch (mode) {
    case GizmoMode::Off:
      return "off";
    case GizmoMode::All:
      return "all";
    case GizmoMode::Selected:
      return "selected";
  }
  return "off";
}

}  // namespace app
