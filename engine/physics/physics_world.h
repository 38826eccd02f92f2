#pragma once
// The physics world of an application: a Bullet dynamics world that the application steps
// once per fixed step (ApplicationOptions::fixedStep), after the every-physics-step hooks.
//
// One physics step:
//   1. rigid bodies and colliders that were enabled since the last step join; settings that
//      changed are given to Bullet; objects whose destruction was asked for leave;
//   2. transforms that game code changed since the last step teleport their bodies; kinematic
//      bodies move by their velocities or to their MovePosition / MoveRotation targets;
//   3. Bullet steps once by the fixed step;
//   4. bodies write their new places back into their objects' transforms;
//   5. contact and trigger reports of this step go to every enabled component of both objects
//      (the collider's object and, when different, its rigid body's object): enter / begin
//      when a pair starts touching, stay on every step while it touches, exit / end when it
//      stops. Reports come in a stable order: by pair, the pair's colliders taken in the order
//      they first joined the world.
// Colliders that leave the world (disabled, deactivated, destroyed or about to be) send no
// more reports, not even an exit; if they come back they enter afresh.

#include <cstddef>
#include <memory>

#include "engine/core/application.h"
#include "engine/math/math.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
namespace physics_detail {
class World;
}  // namespace physics_detail

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Application& app);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of `app`, made (and added to the application's frame) on first use.
  static PhysicsWorld& Of(Application& app) { return app.State<PhysicsWorld>(); }

  // Global gravity, world units per second squared; (0, -9.81, 0) until set. It stays in force
  // across scene loads. Setting it wakes every dynamic body.
  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);

  void PhysicsStep(double dt) override;

  // Rigid bodies, and colliders with a collision object of their own, taking part now.
  size_t BodyCount() const;
  size_t StandaloneColliderCount() const;
  int StepCount() const;

  btDiscreteDynamicsWorld& Bullet();

 private:
  friend class Collider;
  friend class Rigidbody;
  physics_detail::World& Detail() { return *world_; }

  Application* app_;
  std::unique_ptr<physics_detail::World> world_;
};

}  // namespace engine
