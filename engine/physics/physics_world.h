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

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/application.h"
#include "engine/math/math.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btTransform;

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
struct ShapeDesc;

namespace physics_detail {
class ContactTracker;
class BulletWorld;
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
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity);

  void PhysicsStep(double dt) override;

  // Rigid bodies, and colliders with a collision object of their own, taking part now.
  size_t BodyCount() const { return bodies_.size(); }
  size_t StandaloneColliderCount() const { return standalone_.size(); }
  int StepCount() const { return steps_; }

  btDiscreteDynamicsWorld& Bullet();

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class physics_detail::ContactTracker;

  // Tags in btCollisionObject::getUserIndex() telling what getUserPointer() is.
  static constexpr int kBodyTag = 1;
  static constexpr int kColliderTag = 2;

  // What a step needs of a joined body, kept together so that a step walks one compact list.
  struct BodySlot {
    Rigidbody* rb = nullptr;
    btRigidBody* body = nullptr;
    SceneObject* object = nullptr;
    Vec3 lastPosition{0.0f};  // the object's pose as last synchronised with Bullet
    Quat lastRotation = kIdentityRotation;
    Vec3 scale{1.0f};         // the object's world scale that its shapes were built for
    Vec3 velocityBeforeStep{0.0f};
    Vec3 stepPosition{0.0f};  // kinematic: where this step takes the object
    Quat stepRotation = kIdentityRotation;
    bool kinematic = false;
    bool hasCenterOfMass = false;
    bool commanded = false;   // a force or move waits in the component
    bool wasActive = true;    // awake at the last write-back
    bool stepMoved = false;
    bool shapeDirty = true;
    bool partsOnObject = false;
    bool childParts = false;
  };

  // What a step's preparation found to change, dealt with after its pass over the bodies.
  struct Changes {
    std::vector<Rigidbody*> doomedBodies;
    std::vector<Collider*> leaving;   // standalone colliders, or parts on child objects, about to be destroyed
    std::vector<Collider*> reshape;   // standalone colliders whose world scale changed
    bool Empty() const { return doomedBodies.empty() && leaving.empty() && reshape.empty(); }
  };

  // Called by the components.
  void Enlist(Rigidbody& body);
  void Enlist(Collider& collider);
  void Leave(Rigidbody& body);
  void Leave(Collider& collider);
  void Changed(Rigidbody& body);
  void Changed(Collider& collider);
  void Commanded(Rigidbody& body);

  // Step phases.
  void Prepare(float dt);
  std::vector<Rigidbody*> JoinWaitingBodies();  // the bodies that joined
  void ApplyChanges();
  void AttachWaitingColliders();
  void CheckChildParts(Rigidbody& body, BodySlot& slot, Changes& changes);
  void Apply(Changes& changes);
  void PushBody(BodySlot& slot, float dt);
  void PushStandalone(Collider& collider);
  void WriteBack();

  // Bodies and their shapes (physics_bodies.cpp).
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void ApplyBodySettings(Rigidbody& body);
  void UpdateMass(Rigidbody& body);
  void RebuildBodyShape(Rigidbody& body);
  btTransform PartPose(Rigidbody& body, Collider& part);
  void MarkShapeDirty(Rigidbody& body);
  void DetachPart(Collider& collider);
  void AttachStandalone(Collider& collider, Rigidbody* follow);
  void RemoveStandalone(Collider& collider);
  // Bodies resting on a collider that goes fall asleep no longer: they wake and may fall.
  void WakeBodiesTouching(const btCollisionObject& object);
  void Reshape(Collider& collider);
  void MarkSubtreeColliders(SceneObject& root);
  void Wait(Collider& collider);
  // One shape for all colliders of the same kind and size (balls are many and alike).
  std::shared_ptr<btCollisionShape> SharedShape(const ShapeDesc& desc, Collider& maker);

  // Reports skip pairs whose objects hold nothing but physics components. Which objects do is
  // looked at when a collider joins and once a frame; it travels with each collider's Bullet
  // object as the top bit of getUserIndex3(), under the collider's serial.
  void RefreshListeners();
  void SetListening(Collider& collider, bool listening);
  static bool Listens(const Collider& collider);
  static constexpr int kListeningBit = 1 << 30;

  static bool Doomed(const SceneObject& object);  // destroyed, or about to be at the end of the frame
  static bool Reportable(const Collider& collider);
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;

  Application* app_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  float step_ = 0.0f;  // the length of the current step, for drag
  int steps_ = 0;
  uint32_t nextSerial_ = 1;
  int triggers_ = 0;   // trigger colliders in the world
  int64_t listenersFrame_ = -1;  // the frame whose listeners were last looked at

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<physics_detail::BulletWorld> world_;
  std::unique_ptr<btCollisionShape> emptyShape_;
  std::unique_ptr<physics_detail::ContactTracker> contacts_;

  std::vector<BodySlot> bodies_;            // joined
  std::vector<Collider*> standalone_;       // joined with their own collision object
  std::vector<Rigidbody*> waitingBodies_;   // enabled, joining at the next step
  std::vector<Collider*> waitingColliders_; // enabled (or finding a new place), joining at the next step
  std::vector<Rigidbody*> changedBodies_;   // settings changed since the last step
  std::vector<Collider*> changedColliders_;
  std::map<std::tuple<int, float, float, float, float>, std::weak_ptr<btCollisionShape>> shapes_;
};

}  // namespace engine
