/*
 * Looks the controller up again on each update, so an object without one is left alone.
 */
#include "examples/runner/runner_steer_driver.h"

#include "character/control/ohc_joystick_steer_controller.h"
#include "engine/core/scene_object.h"

void RunnerSteerDriver::Update() {
  if (auto* steer = Owner().GetComponent<OhcJoystickSteerController>()) steer->Steer();
}
