#pragma once
// Moves a character along its own axes: Move(h, v) plays the move animation, runs forward at the settings'
// speed scaled by v (at full speed when v is exactly 0, backward for negative v) and turns about the
// character's up axis by rotationSpeed * h degrees per second, both over the frame time. Move() reads the
// axes the settings' steer mode asks for from the input controller (Horizontal: h only; AllDirections:
// h and v; Vertical: nothing). A character whose animation controller reports IsDeath does not move.
//
//   {"type": "OhcCharacterMovementController",
//    "settings": {"asset": "resources/Character/MovementSettings.json"}}
//
// The animation and input controllers are the first found on this object, else among its children. A
// missing settings asset or collaborator is warned about once, and the move does nothing.

#include "character/control/i_ohc_character_animation_controller.h"
#include "character/control/i_ohc_character_input_controller.h"
#include "character/control/i_ohc_character_movement_controller.h"
#include "character/control/ohc_character_movement_settings.h"
#include "character/control/ohc_log_once.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/asset_refs.h"

class OhcCharacterMovementController : public engine::Component, public IOhcCharacterMovementController {
 public:
  IOhcCharacterAnimationController* AnimationController() override;
  void SetAnimationController(IOhcCharacterAnimationController* value) override;
  IOhcCharacterInputController* InputController() override;
  void SetInputController(IOhcCharacterInputController* value) override;
  OhcCharacterMovementSettings* Settings() const override { return settings.Get(); }
  void SetSettings(OhcCharacterMovementSettings* value) override {
    settings = engine::AssetRef<OhcCharacterMovementSettings>(value);
  }
  void Move() override;
  void Move(float horizontalAxisValue) override;
  void Move(float horizontalAxisValue, float verticalAxisValue) override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<IOhcCharacterMovementController>().Field("settings", &OhcCharacterMovementController::settings);
  }

 protected:
  engine::AssetRef<OhcCharacterMovementSettings> settings;
  engine::Ref<IOhcCharacterAnimationController> animationController;
  engine::Ref<IOhcCharacterInputController> inputController;

 private:
  OhcLogOnce noSettings_;
  OhcLogOnce noAnimation_;
  OhcLogOnce noInput_;
};
