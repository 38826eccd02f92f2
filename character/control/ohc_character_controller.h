#pragma once
// The root of a player-driven character: finds its animation, input and movement controllers (on its own
// object first, then among its children) and initialises the animation before the first frame, so that
// the parameter hashes follow the settings asset's names.
//
//   {"name": "Runner", "components": [
//     {"type": "OhcCharacterController"},
//     {"type": "OhcCharacterInputController"},
//     {"type": "OhcContinuousCharacterMovementController", "settings": {"asset": "..."}},
//     {"type": "OhcCharacterAnimationController", "parameterSettings": {"asset": "..."}}]}
//
// A character without an animation controller is warned about once, before its first frame.

#include "character/control/i_ohc_character_animation_controller.h"
#include "character/control/i_ohc_character_controller.h"
#include "character/control/i_ohc_character_input_controller.h"
#include "character/control/i_ohc_character_movement_controller.h"
#include "character/control/ohc_log_once.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class OhcCharacterController : public engine::Component, public IOhcCharacterController {
 public:
  IOhcCharacterAnimationController* AnimationController() override;
  void SetAnimationController(IOhcCharacterAnimationController* value) override;
  IOhcCharacterInputController* InputController() override;
  void SetInputController(IOhcCharacterInputController* value) override;
  IOhcCharacterMovementController* MovementController() override;
  void SetMovementController(IOhcCharacterMovementController* value) override;

  void Start() override;
  // Nothing happens every frame; a game's character overrides it.
  void Update() override {}

  template <class B>
  static void Reflect(B& t) {
    t.template Base<IOhcCharacterController>();
  }

 protected:
  engine::Ref<IOhcCharacterAnimationController> animationController;
  engine::Ref<IOhcCharacterInputController> inputController;
  engine::Ref<IOhcCharacterMovementController> movementController;

 private:
  OhcLogOnce noAnimation_;
};
