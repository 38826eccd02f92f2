/*
 * Keeps the object under one pointer by meeting its camera ray with the plane z = 0. Grabbing and
 * moving happen in the same Update, so the object jumps to the pointer on the frame of the touch.
 */
#include "examples/effects/demo_pointer_drag.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

void DemoPointerDrag::Update() {
  const engine::Input& input = engine::Input::Of(App());
  if (finger_ < 0) {
    for (const engine::Touch& touch : input.Touches()) {
      if (touch.phase != engine::TouchPhase::Began) continue;
      if (engine::UiSystem::Of(App()).HitTest(touch.position)) continue;  // a button's touch is the button's
      finger_ = touch.fingerId;
      break;
    }
  }
  if (finger_ < 0) return;
  const engine::Touch* touch = input.FindTouch(finger_);
  // An ended touch frees finger_ but still places the object one last time; a touch that is gone
  // from the input has no position left to use.
  if (!touch || touch->HasEnded()) {
    finger_ = -1;
    if (!touch) return;
  }
  const engine::Camera* camera = engine::Camera::Main(App());
  if (!camera) return;
  const engine::Ray ray = camera->ScreenPointToRay(touch->position);
  if (std::abs(ray.direction.z) < 1e-6f) return;  // looking along the plane: no point on it
  const float distance = -ray.origin.z / ray.direction.z;
  if (!(distance > 0.0f)) return;
  const engine::Vec3 point = ray.GetPoint(distance);
  if (engine::IsFinite(point)) GetTransform().SetPosition(point);
}
