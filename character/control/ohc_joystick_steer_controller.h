#pragma once
// A steer controller that takes its axes from an on-screen joystick: Steer() steers with the joystick's
// horizontal and vertical axes. Without `joystick` the first joystick of the scenes is used (and kept);
// with none anywhere, Steer() warns once and does nothing.
//
//   {"type": "OhcJoystickSteerController", "steerMode": "Horizontal", "currentSpeed": 6, "rotateSpeed": 90}

#include "character/control/ohc_log_once.h"
#include "character/control/ohc_steer_controller.h"
#include "engine/core/object.h"
#include "engine/ui/joystick.h"

class OhcJoystickSteerController : public OhcSteerController {
 public:
  using OhcSteerController::Steer;
  virtual void Steer();

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcSteerController>().Field("joystick", &OhcJoystickSteerController::joystick);
  }

 protected:
  virtual engine::Joystick* Joystick();
  virtual void SetJoystick(engine::Joystick* value) { joystick = engine::Ref<engine::Joystick>(value); }

  engine::Ref<engine::Joystick> joystick;

 private:
  OhcLogOnce noJoystick_;
};
