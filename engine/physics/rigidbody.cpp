/*
 * A rigid body keeps its settings in plain fields, and its motion either in a Bullet body or,
 * while kinematic, in the velocities held in state_. Setters store the value and notify the world,
 * which picks it up at its next step. Dynamic velocity changes go straight to the Bullet body,
 * which is made on first need so that they work before the body has joined. Continuous forces and
 * move targets wait in state_ for the step, while position and rotation are read from the object's
 * transform.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/pooled_body.h"
#include "engine/physics/detail/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
// Smallest divisor for an impulse: with a mass of 0 the velocity change stays finite instead of
// dividing by zero.
constexpr float kMinMass = 1e-6f;

// A force or move for the next step.
void CommandGiven(Rigidbody& b, const physics_detail::BodyState& s) {
  // Before the body joins, the command just stays in its state. A joined body must have its world
  // set, since the pointer is used unchecked.
  if (s.joined) s.world->Commanded(b);
}
}  // namespace

namespace physics_detail {

// Makes the Bullet body on first use, even from const getters such as Velocity, which is why
// state_ is mutable. The state owns the body.
btRigidBody& World::BulletBodyOf(const Rigidbody& b) {
  BodyState& s = b.state_;
  if (!s.body) {
    // Placeholder mass and inertia with no shape; mass_ is not read here. The mass is not 0
    // because Bullet treats a massless body as static.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr, btVector3(1, 1, 1));
    // Bullet's defaults put slowly rolling balls to sleep; a ball is at rest well below these.
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    s.body = std::make_unique<PooledRigidBody>(info);
    // Leads from the Bullet object back to this component, so the component must keep its address
    // while the body exists.
    s.body->setUserPointer(const_cast<Rigidbody*>(&b));
    s.body->setUserIndex(World::kBodyTag);
  }
  return *s.body;
}

// Zeroes the frozen world axes: with FreezePositionY set, (3, -2, 1) becomes (3, 0, 1).
Vec3 FilterLinear(const Rigidbody& b, const Vec3& v) {
  const RigidbodyConstraints c = b.Constraints();
  return {HasAll(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : v.x,
          HasAll(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : v.y,
          HasAll(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : v.z};
}

Vec3 FilterAngular(const Rigidbody& b, const Vec3& w) {
  const RigidbodyConstraints c = b.Constraints();
  return {HasAll(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : w.x,
          HasAll(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : w.y,
          HasAll(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : w.z};
}

// World-space vector from the object's origin to its center of mass. The scale is taken without
// sign, so mirroring does not flip it: center (0, 1, 0) at scale (2, -3, 2), unrotated, gives (0,
// 3, 0).
Vec3 ComOffset(const Rigidbody& b, const Quat& rotation) {
  const Vec3& com = b.CenterOfMass();
  if (com == Vec3(0.0f)) return Vec3(0.0f);
  return rotation * (com * glm::abs(b.GetTransform().LossyScale()));
}

}  // namespace physics_detail

Rigidbody::Rigidbody() {
  SetUsesFrameHooks(false);  // the physics world steps it
  SetHearsContacts(false);
}

Rigidbody::~Rigidbody() {
  // Runs before the members are destroyed, so the Bullet body still exists while the world lets go
  // of it.
  if (state_.world) state_.world->Leave(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(App()).Detail().Enlist(*this); }

void Rigidbody::OnDisable() {
  if (state_.world) state_.world->Leave(*this);
}

void Rigidbody::SettingsChanged() {
  if (state_.world) state_.world->Changed(*this);
}

// ---- settings ----------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = angularDrag;
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
  // Velocity reads and writes switch to the other store at once, and no velocity is carried over
  // here.
  isKinematic_ = kinematic;
  SettingsChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetectionMode_ = mode;
  SettingsChanged();
}

void Rigidbody::SetCenterOfMass(const Vec3& centerOfMass) {
  centerOfMass_ = centerOfMass;
  SettingsChanged();
}

// Builds the mask from the separate flags: position X and Z frozen give 2 | 8 = 10.
RigidbodyConstraints Rigidbody::Constraints() const {
  unsigned c = 0;
  if (freezePositionX_) c |= static_cast<unsigned>(RigidbodyConstraints::FreezePositionX);
  if (freezePositionY_) c |= static_cast<unsigned>(RigidbodyConstraints::FreezePositionY);
  if (freezePositionZ_) c |= static_cast<unsigned>(RigidbodyConstraints::FreezePositionZ);
  if (freezeRotationX_) c |= static_cast<unsigned>(RigidbodyConstraints::FreezeRotationX);
  if (freezeRotationY_) c |= static_cast<unsigned>(RigidbodyConstraints::FreezeRotationY);
  if (freezeRotationZ_) c |= static_cast<unsigned>(RigidbodyConstraints::FreezeRotationZ);
  return static_cast<RigidbodyConstraints>(c);
}

// Replaces the whole set, so flags absent from the mask are released. The fields are written first
// because the filters below read them through Constraints().
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  freezePositionX_ = HasAll(constraints, RigidbodyConstraints::FreezePositionX);
  freezePositionY_ = HasAll(constraints, RigidbodyConstraints::FreezePositionY);
  freezePositionZ_ = HasAll(constraints, RigidbodyConstraints::FreezePositionZ);
  freezeRotationX_ = HasAll(constraints, RigidbodyConstraints::FreezeRotationX);
  freezeRotationY_ = HasAll(constraints, RigidbodyConstraints::FreezeRotationY);
  freezeRotationZ_ = HasAll(constraints, RigidbodyConstraints::FreezeRotationZ);
  if (state_.body && !isKinematic_) {
    // Frozen axes hold from now on, also against the velocity the body already has.
    state_.body->setLinearVelocity(ToBt(physics_detail::FilterLinear(*this, ToGlm(state_.body->getLinearVelocity()))));
    state_.body->setAngularVelocity(
        ToBt(physics_detail::FilterAngular(*this, ToGlm(state_.body->getAngularVelocity()))));
    state_.body->activate(true);
  }
  SettingsChanged();
}

// ---- velocities and forces ---------------------------------------------------------------

Vec3 Rigidbody::Velocity() const {
  if (isKinematic_) return state_.kinematicVelocity;
  return ToGlm(physics_detail::World::BulletBodyOf(*this).getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (isKinematic_) {
    state_.kinematicVelocity = velocity;
    return;
  }
  physics_detail::World::BulletBodyOf(*this).setLinearVelocity(ToBt(physics_detail::FilterLinear(*this, velocity)));
  // Bullet does not wake a sleeping body when its velocity is set. The pointer is valid because
  // BulletBodyOf has just made the body if needed.
  state_.body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  if (isKinematic_) return state_.kinematicAngularVelocity;
  return ToGlm(physics_detail::World::BulletBodyOf(*this).getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
  if (isKinematic_) {
    state_.kinematicAngularVelocity = angularVelocity;
    return;
  }
  physics_detail::World::BulletBodyOf(*this).setAngularVelocity(
      ToBt(physics_detail::FilterAngular(*this, angularVelocity)));
  state_.body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& body = physics_detail::World::BulletBodyOf(*this);
  switch (mode) {
    case ForceMode::Force:
      // Calls add up until the step: forces of 3 and 4 along one axis leave 7 pending.
      state_.pendingForce += force;
      CommandGiven(*this, state_);
      break;
    case ForceMode::Acceleration:
      state_.pendingAcceleration += force;
      CommandGiven(*this, state_);
      break;
    case ForceMode::Impulse:
      // With mass 2 and velocity (1, 0, 0), an impulse of (10, 0, 0) gives (6, 0, 0). The sum is
      // filtered, so frozen axes end at zero.
      body.setLinearVelocity(ToBt(
          physics_detail::FilterLinear(*this, ToGlm(body.getLinearVelocity()) + force / std::max(mass_, kMinMass))));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(ToBt(physics_detail::FilterLinear(*this, ToGlm(body.getLinearVelocity()) + force)));
      break;
  }
  body.activate(true);
}

// ---- place -------------------------------------------------------------------------------

Vec3 Rigidbody::Position() const { return GetTransform().Position(); }
Quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::SetPosition(const Vec3& position) {
  GetTransform().SetPosition(position);
  // Drops an earlier MovePosition target, which would otherwise still be pending after the
  // teleport. A pending rotation target is kept.
  state_.movePosition.reset();
  WakeUp();
}

void Rigidbody::SetRotation(const Quat& rotation) {
  GetTransform().SetRotation(rotation);
  state_.moveRotation.reset();
  WakeUp();
}

void Rigidbody::MovePosition(const Vec3& position) {
  state_.movePosition = position;
  CommandGiven(*this, state_);
  WakeUp();
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  // Stored at unit length so that it is a pure rotation; a later call before the step replaces it.
  state_.moveRotation = glm::normalize(rotation);
  CommandGiven(*this, state_);
  WakeUp();
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  const Transform& t = GetTransform();
  return t.Position() + physics_detail::ComOffset(*this, t.Rotation());
}

void Rigidbody::WakeUp() {
  // Does nothing before the Bullet body exists, and leaves kinematic bodies alone.
  if (state_.body && !isKinematic_) state_.body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // The joined test comes first because it guards the body pointer. A body that Bullet merely
  // wants to deactivate still counts as awake.
  return state_.joined && !isKinematic_ && state_.body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
