/*
 * Enters the character kit's interfaces, settings and components into a type registry, in one call
 * that the application makes with its own registry. The full headers are included here because the
 * registration calls are templates over the classes, while the header of this function gets by
 * with a forward declaration of the registry.
 */
#include "character/character_types.h"

#include "character/camera/ohc_clamped_object_rotation_with_touch_and_mouse.h"
#include "character/camera/ohc_line_points_setter.h"
#include "character/camera/ohc_smooth_camera_follow.h"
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

// Call it before loading a scene that uses these types, since a scene's "type" entries are matched
// against registered names.
void RegisterCharacterTypes(engine::TypeRegistry& registry) {
  // Character control and steering.
  registry.RegisterInterface<IOhcCharacterAnimationController>();
  // Interfaces are registered without a name: they have pure virtual methods, so no object can be
  // made of them directly.
  registry.RegisterInterface<IOhcCharacterInputController>();
  registry.RegisterInterface<IOhcCharacterMovementController>();
  registry.RegisterInterface<IOhcCharacterController>();
  // The string is the name data files use for the class. Renaming the C++ class alone leaves files
  // working, but changing the string breaks those that use the old one.
  registry.Register<OhcCharacterAnimationParameterSettings>("OhcCharacterAnimationParameterSettings");
  registry.Register<OhcCharacterMovementSettings>("OhcCharacterMovementSettings");
  registry.Register<OhcCharacterAnimationController>("OhcCharacterAnimationController");
  registry.Register<OhcCharacterInputController>("OhcCharacterInputController");
  registry.Register<OhcCharacterMovementController>("OhcCharacterMovementController");
  registry.Register<OhcContinuousCharacterMovementController>("OhcContinuousCharacterMovementController");
  registry.Register<OhcCharacterController>("OhcCharacterController");
  registry.Register<OhcSteerController>("OhcSteerController");
  registry.Register<OhcJoystickSteerController>("OhcJoystickSteerController");

  // Camera follow and view helpers
  registry.Register<OhcSmoothCameraFollow>("OhcSmoothCameraFollow");
  // A new component of the kit needs its header above and a line here.
  registry.Register<OhcClampedObjectRotationWithTouchAndMouse>("OhcClampedObjectRotationWithTouchAndMouse");
  registry.Register<OhcLinePointsSetter>("OhcLinePointsSetter");
}
