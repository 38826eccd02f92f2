/*
 * Binds the physics component classes to fixed string names in the given registry; changing a
 * string breaks scene files that use the old one.
 */
#include "engine/physics/physics_types.h"

#include "engine/data/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Register<Rigidbody>("Rigidbody");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<MeshCollider>("MeshCollider");
}

}  // namespace engine
