#pragma once
// The machinery behind PhysicsWorld: the Bullet world, the lists of joined bodies and colliders,
// the phases of a step and the bookkeeping of settings, shapes and listeners. Internal to
// engine/physics (physics_world.cpp, physics_bodies.cpp, the components' own files).

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/detail/component_state.h"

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

class Application;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

namespace physics_detail {

class ContactTracker;
class BulletWorld;

// Motion helpers shared with the rigid body (rigidbody.cpp).
Vec3 FilterLinear(const Rigidbody& body, const Vec3& v);   // frozen position axes zeroed
Vec3 FilterAngular(const Rigidbody& body, const Vec3& w);  // frozen rotation axes zeroed
// From the object's origin to the centre of mass, in world space.
Vec3 ComOffset(const Rigidbody& body, const Quat& rotation);

class World {
 public:
  explicit World(Application& app);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity);
  void Step(float dt);
  size_t BodyCount() const { return bodies_.size(); }
  size_t StandaloneColliderCount() const { return standalone_.size(); }
  int StepCount() const { return steps_; }
  btDiscreteDynamicsWorld& Bullet();

  // Called by the components.
  void Enlist(Rigidbody& body);
  void Enlist(Collider& collider);
  void Leave(Rigidbody& body);
  void Leave(Collider& collider);
  void Changed(Rigidbody& body);
  void Changed(Collider& collider);
  void Commanded(Rigidbody& body);
  // One shape for all colliders of the same kind and size (balls are many and alike).
  std::shared_ptr<btCollisionShape> SharedShape(const ShapeDesc& desc, Collider& maker);

  // A collider's shape description from its settings and its object's world scale.
  static ShapeDesc CurrentDesc(const Collider& collider);
  // Builds the collider's shape from its settings (shared through its world, when it has one).
  static void RebuildShape(Collider& collider);
  static btCollisionShape& ShapeOf(Collider& collider);  // built on first use
  // A rigid body's Bullet body, made on first use.
  static btRigidBody& BulletBodyOf(const Rigidbody& body);

  // Tags in btCollisionObject::getUserIndex() telling what getUserPointer() is.
  static constexpr int kBodyTag = 1;
  static constexpr int kColliderTag = 2;
  // Reports skip pairs whose objects hold nothing but physics components. Which objects do is
  // looked at when a collider joins and, at the first step of a frame, again for every collider
  // once components were added or removed anywhere since the last look; it travels with each
  // collider's Bullet object as this bit of getUserIndex3(), under the collider's serial.
  static constexpr int kListeningBit = 1 << 30;

  static bool Doomed(const SceneObject& object);  // destroyed, or about to be at the end of the frame
  static bool Reportable(const Collider& collider);
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  // The velocity of a joined dynamic body before the step.
  Vec3 VelocityBeforeStep(const Rigidbody& body) const;
  // Asks for the memory that VelocityBeforeStep reads, ahead of its use.
  void PrefetchVelocityBeforeStep(const Rigidbody& body) const;

 private:
  // What a step needs of a joined body, kept together so that a step walks one compact list.
  struct BodySlot {
    Rigidbody* rb = nullptr;
    btRigidBody* body = nullptr;
    SceneObject* object = nullptr;
    Vec3 lastPosition{0.0f};  // the object's pose as last synchronised with Bullet
    Quat lastRotation = kIdentityRotation;
    Vec3 scale{1.0f};  // the object's world scale that its shapes were built for
    Vec3 velocityBeforeStep{0.0f};
    Vec3 stepPosition{0.0f};  // kinematic: where this step takes the object
    Quat stepRotation = kIdentityRotation;
    bool kinematic = false;
    bool hasCenterOfMass = false;
    bool commanded = false;  // a force or move waits in the component
    bool wasActive = true;   // awake at the last write-back
    bool stepMoved = false;
    bool shapeDirty = true;
    bool partsOnObject = false;
    bool childParts = false;
    // Another body joined on the same object: the transform's body mark cannot tell this one
    // whether the other wrote to it, so its pose is compared at every step.
    bool sharesObject = false;
  };

  // What a step's preparation found to change, dealt with after its pass over the bodies.
  struct Changes {
    std::vector<Rigidbody*> doomedBodies;
    std::vector<Collider*> leaving;  // standalone colliders, or parts on child objects, about to be destroyed
    std::vector<Collider*> reshape;  // standalone colliders whose world scale changed
    bool Empty() const { return doomedBodies.empty() && leaving.empty() && reshape.empty(); }
  };

  // Step phases.
  void Prepare(float dt);
  std::vector<Rigidbody*> JoinWaitingBodies();  // the bodies that joined
  void ApplyChanges();
  void AttachWaitingColliders();
  void CheckChildParts(Rigidbody& body, BodySlot& slot, Changes& changes);
  void Apply(Changes& changes);
  // A body that game code moved, drives (kinematic) or pushes (the step's preparation deals
  // with the others itself). `moved`: the object's transform (or one above it) changed since
  // the body's pose was last synchronised with it.
  void PushBody(BodySlot& slot, float dt, bool moved);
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
  AppliedSettings Wanted(const Rigidbody& body) const;

  void RefreshListeners();
  void SetListening(Collider& collider, bool listening);
  static bool Listens(const Collider& collider);

  Application* app_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  float step_ = 0.0f;  // the length of the current step, for drag
  int steps_ = 0;
  uint32_t nextSerial_ = 1;
  int triggers_ = 0;               // trigger colliders in the world
  int64_t listenersFrame_ = -1;    // the frame whose first step looked at the listeners
  uint64_t listenersVersion_ = 0;  // Application::ComponentsVersion() when they were last looked at
  uint64_t doomedVersion_ = 0;     // Application::HierarchyVersion() when no joined object was doomed
  bool doomedChecked_ = false;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<BulletWorld> world_;
  std::unique_ptr<btCollisionShape> emptyShape_;
  std::unique_ptr<ContactTracker> contacts_;

  std::vector<BodySlot> bodies_;             // joined
  std::vector<Collider*> standalone_;        // joined with their own collision object
  std::vector<Rigidbody*> waitingBodies_;    // enabled, joining at the next step
  std::vector<Collider*> waitingColliders_;  // enabled (or finding a new place), joining at the next step
  std::vector<Rigidbody*> changedBodies_;    // settings changed since the last step
  std::vector<Collider*> changedColliders_;
  std::vector<Transform*> synced_;  // transforms whose change marks this step's pass took
  std::map<std::tuple<int, float, float, float, float>, std::weak_ptr<btCollisionShape>> shapes_;
};

}  // namespace physics_detail
}  // namespace engine
