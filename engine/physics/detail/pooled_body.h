#pragma once
// Rigid bodies kept side by side in slabs. Bullet walks all its bodies several times a step;
// bodies allocated one by one among the objects and components of a scene lie far apart,
// and each pass over them then waits on memory far more than over bodies that lie together.
// Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <cstddef>

namespace engine::physics_detail {

class PooledRigidBody final : public btRigidBody {
 public:
  using btRigidBody::btRigidBody;

  static void* operator new(std::size_t size);
  static void operator delete(void* memory);
};

}  // namespace engine::physics_detail
