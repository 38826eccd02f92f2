#pragma once
// Registers the physics components with the reflection registry, so that scene files can name
// them: "Rigidbody", "SphereCollider", "BoxCollider", "CapsuleCollider", "MeshCollider".

namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
