/*
 * Steps and turns an object directly through its transform. Steer picks a handler by mode, and
 * each handler rejects non-finite axes, then scales its motion by the frame time, so one call
 * covers one frame of movement.
 */
#include "character/control/ohc_steer_controller.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "kit/input/orv_input_util.h"

namespace {

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

void OhcSteerController::Steer(float horizontalAxisValue, float verticalAxisValue) {
  switch (SteerMode()) {
    case OhcSteerMode::Horizontal: {
      const float touch = OrvInputUtil::GetCrossPlatformHorizontalAxis(kTouchSteeringSpeed);
      // A touch value of exactly zero counts as no drag and leaves the caller's axis in force.
      OnSteerHorizontal(touch != 0.0f ? touch : horizontalAxisValue);
      break;
    }
    case OhcSteerMode::AllDirections:
      OnSteerAllDirections(horizontalAxisValue, verticalAxisValue);
      break;
    case OhcSteerMode::Vertical:
      break;
  }
}

void OhcSteerController::OnSteerAllDirections(float horizontalAxisValue, float verticalAxisValue) {
  // An axis that is not a number moves nothing rather than spoiling the transform.
  if (!Finite(horizontalAxisValue, verticalAxisValue)) return;
  engine::Transform& t = Owner().GetTransform();
  const engine::Vec3 direction(horizontalAxisValue, 0.0f, verticalAxisValue);
  // Looking along no direction keeps the rotation.
  if (IsRotatable()) t.SetRotation(engine::LookRotation(direction, engine::Vec3(0, 1, 0), t.Rotation()));
  const float dt = static_cast<float>(App().GetTime().Delta());
  // The direction is not normalised, so axis length scales the speed: (0.6, 0, 0.8) at speed 6
  // over 0.02 s moves (0.072, 0, 0.096).
  t.Translate(direction * (dt * CurrentSpeed()));
}

void OhcSteerController::OnSteerHorizontal(float horizontalAxisValue) {
  if (!std::isfinite(horizontalAxisValue)) return;
  engine::Transform& t = Owner().GetTransform();
  const float dt = static_cast<float>(App().GetTime().Delta());
  // Turns first, so that the step below follows the new heading.
  if (IsRotatable()) t.Rotate(engine::Vec3(0.0f, horizontalAxisValue * RotateSpeed() * dt, 0.0f));
  // A rotatable object has spent h on the turn and runs straight ahead; otherwise h becomes the
  // sideways part of the step.
  const engine::Vec3 local = IsRotatable() ? engine::Vec3(0, 0, 1) : engine::Vec3(horizontalAxisValue, 0, 1);
  t.Translate(t.Rotation() * (local * (dt * CurrentSpeed())));
}
