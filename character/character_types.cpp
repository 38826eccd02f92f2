#include "character/character_types.h"

#include "character/control/i_ohc_character_animation_controller.h"
#include "character/control/i_ohc_character_controller.h"
#include "character/control/i_ohc_character_input_controller.h"
#include "character/control/i_ohc_character_movement_controller.h"
#include "character/control/ohc_character_animation_controller.h"
#include "character/control/ohc_character_animation_parameter_settings.h"
#include "character/control/ohc_character_controller.h"
#include "character/control/ohc_character_input_controller.h"
#include "character/control/ohc_character_movement_controller.h"
#include "character/control/ohc_character_movement_settings.h"
#include "character/control/ohc_continuous_character_movement_controller.h"
#include "character/control/ohc_joystick_steer_controller.h"
#include "character/control/ohc_steer_controller.h"
#include "engine/data/type_registry.h"

void RegisterCharacterTypes(engine::TypeRegistry& registry) {
  // Character control and steering.
  registry.RegisterInterface<IOhcCharacterAnimationController>();
  registry.RegisterInterface<IOhcCharacterInputController>();
  registry.RegisterInterface<IOhcCharacterMovementController>();
  registry.RegisterInterface<IOhcCharacterController>();
  registry.Register<OhcCharacterAnimationParameterSettings>("OhcCharacterAnimationParameterSettings");
  registry.Register<OhcCharacterMovementSettings>("OhcCharacterMovementSettings");
  registry.Register<OhcCharacterAnimationController>("OhcCharacterAnimationController");
  registry.Register<OhcCharacterInputController>("OhcCharacterInputController");
  registry.Register<OhcCharacterMovementController>("OhcCharacterMovementController");
  registry.Register<OhcContinuousCharacterMovementController>("OhcContinuousCharacterMovementController");
  registry.Register<OhcCharacterController>("OhcCharacterController");
  registry.Register<OhcSteerController>("OhcSteerController");
  registry.Register<OhcJoystickSteerController>("OhcJoystickSteerController");
}
