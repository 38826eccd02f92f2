/*
 * Ties the name "Animator" to its component class in the registry.
 */
#include "engine/anim/anim_types.h"

#include "engine/anim/animator.h"
#include "engine/data/type_registry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) { registry.Register<Animator>("Animator"); }

}  // namespace engine
