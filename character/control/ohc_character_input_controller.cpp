/*
 * Answers an axis read by finding a joystick, copying its axis into a member and returning that
 * member, which therefore doubles as the fallback when no joystick exists.
 */
#include "character/control/ohc_character_input_controller.h"

#include "engine/core/application.h"

engine::Joystick* OhcCharacterInputController::Joystick() {
  if (engine::Joystick* cached = joystick.Get()) return cached;
  engine::Joystick* found = App().FindObjectOfType<engine::Joystick>();
  if (found) joystick = engine::Ref<engine::Joystick>(found);
  return found;
}

float OhcCharacterInputController::HorizontalAxisValue() {
  // With a joystick present, the read overwrites whatever the setter stored.
  if (engine::Joystick* pad = Joystick())
    horizontalAxisValue = pad->Horizontal();
  else
    noJoystick_.Warn(*this, "The character input controller finds no joystick");
  return horizontalAxisValue;
}

float OhcCharacterInputController::VerticalAxisValue() {
  // Shares its warning slot with the horizontal read, so one warning covers both axes.
  if (engine::Joystick* pad = Joystick())
    verticalAxisValue = pad->Vertical();
  else
    noJoystick_.Warn(*this, "The character input controller finds no joystick");
  return verticalAxisValue;
}
