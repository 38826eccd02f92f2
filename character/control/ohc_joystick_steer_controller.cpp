/*
 * Feeds a joystick's two axes to the inherited two-axis Steer, which picks the motion by steer
 * mode. A failed joystick search stores nothing, so the next call searches again.
 */
#include "character/control/ohc_joystick_steer_controller.h"

#include "engine/core/application.h"

engine::Joystick* OhcJoystickSteerController::Joystick() {
  if (engine::Joystick* cached = joystick.Get()) return cached;
  engine::Joystick* found = App().FindObjectOfType<engine::Joystick>();
  if (found) joystick = engine::Ref<engine::Joystick>(found);
  return found;
}

void OhcJoystickSteerController::Steer() {
  engine::Joystick* pad = Joystick();
  if (!pad) return noJoystick_.Warn(*this, "The joystick steer controller finds no joystick");
  Steer(pad->Horizontal(), pad->Vertical());
}
