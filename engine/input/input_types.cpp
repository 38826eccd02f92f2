/*
 * Makes the camera component known to the type registry as "Camera".
 */
#include "engine/input/input_types.h"

#include "engine/core/camera.h"
#include "engine/data/type_registry.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& registry) { registry.Register<Camera>("Camera"); }

}  // namespace engine
