#pragma once
// Reads a character's axes from an on-screen joystick: each read takes the joystick's axis, keeps it and
// returns it. Without `joystick` the first joystick of the scenes is used (and kept).
//
//   {"type": "OhcCharacterInputController", "joystick": {"ref": "pad", "component": "Joystick"}}
//
// With no joystick anywhere it warns once and a read returns the value last kept (what the setter stored),
// so code can drive the character through the setters.

#include "character/control/i_ohc_character_input_controller.h"
#include "character/control/ohc_log_once.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/joystick.h"

class OhcCharacterInputController : public engine::Component, public IOhcCharacterInputController {
 public:
  float HorizontalAxisValue() override;
  void SetHorizontalAxisValue(float value) override { horizontalAxisValue = value; }
  float VerticalAxisValue() override;
  void SetVerticalAxisValue(float value) override { verticalAxisValue = value; }

  template <class B>
  static void Reflect(B& t) {
    t.template Base<IOhcCharacterInputController>().Field("joystick", &OhcCharacterInputController::joystick);
  }

 protected:
  virtual engine::Joystick* Joystick();
  virtual void SetJoystick(engine::Joystick* value) { joystick = engine::Ref<engine::Joystick>(value); }

  engine::Ref<engine::Joystick> joystick;
  float horizontalAxisValue = 0.0f;
  float verticalAxisValue = 0.0f;

 private:
  OhcLogOnce noJoystick_;
};
