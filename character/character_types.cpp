#include "character/character_types.h"

#include "character/camera/ohc_clamped_object_rotation_with_touch_and_mouse.h"
#include "character/camera/ohc_line_points_setter.h"
#include "character/camera/ohc_smooth_camera_follow.h"
#include "engine/data/type_registry.h"

void RegisterCharacterTypes(engine::TypeRegistry& registry) {
  // Camera follow and view helpers
  registry.Register<OhcSmoothCameraFollow>("OhcSmoothCameraFollow");
  registry.Register<OhcClampedObjectRotationWithTouchAndMouse>("OhcClampedObjectRotationWithTouchAndMouse");
  registry.Register<OhcLinePointsSetter>("OhcLinePointsSetter");
}
