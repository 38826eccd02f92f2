#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/pooled_body.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
constexpr float kMinMass = 1e-6f;
}

Rigidbody::Rigidbody() { SetUsesFrameHooks(false); }  // the physics world steps it

Rigidbody::~Rigidbody() {
  if (world_) world_->Leave(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(App()).Enlist(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Leave(*this);
}

btRigidBody& Rigidbody::Body() const {
  if (!body_) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr, btVector3(1, 1, 1));
    // Bullet's defaults put slowly rolling balls to sleep; a ball is at rest well below these.
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    body_ = std::make_unique<physics_detail::PooledRigidBody>(info);
    body_->setUserPointer(const_cast<Rigidbody*>(this));
    body_->setUserIndex(PhysicsWorld::kBodyTag);
  }
  return *body_;
}

void Rigidbody::SettingsChanged() {
  if (world_) world_->Changed(*this);
}

void Rigidbody::CommandGiven() {
  if (joined_) world_->Commanded(*this);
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

Rigidbody::Applied Rigidbody::Wanted(float step) const {
  return Applied{mass_,        drag_, angularDrag_, useGravity_, isKinematic_, static_cast<unsigned>(Constraints()),
                 collisionDetectionMode_, centerOfMass_, step};
}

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

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  freezePositionX_ = HasAll(constraints, RigidbodyConstraints::FreezePositionX);
  freezePositionY_ = HasAll(constraints, RigidbodyConstraints::FreezePositionY);
  freezePositionZ_ = HasAll(constraints, RigidbodyConstraints::FreezePositionZ);
  freezeRotationX_ = HasAll(constraints, RigidbodyConstraints::FreezeRotationX);
  freezeRotationY_ = HasAll(constraints, RigidbodyConstraints::FreezeRotationY);
  freezeRotationZ_ = HasAll(constraints, RigidbodyConstraints::FreezeRotationZ);
  if (body_ && !isKinematic_) {
    // Frozen axes hold from now on, also against the velocity the body already has.
    body_->setLinearVelocity(ToBt(FilterLinear(ToGlm(body_->getLinearVelocity()))));
    body_->setAngularVelocity(ToBt(FilterAngular(ToGlm(body_->getAngularVelocity()))));
    body_->activate(true);
  }
  SettingsChanged();
}

Vec3 Rigidbody::FilterLinear(const Vec3& v) const {
  return {freezePositionX_ ? 0.0f : v.x, freezePositionY_ ? 0.0f : v.y, freezePositionZ_ ? 0.0f : v.z};
}

Vec3 Rigidbody::FilterAngular(const Vec3& w) const {
  return {freezeRotationX_ ? 0.0f : w.x, freezeRotationY_ ? 0.0f : w.y, freezeRotationZ_ ? 0.0f : w.z};
}

Vec3 Rigidbody::ComOffset(const Quat& rotation) const {
  if (centerOfMass_ == Vec3(0.0f)) return Vec3(0.0f);
  return rotation * (centerOfMass_ * glm::abs(GetTransform().LossyScale()));
}

// ---- velocities and forces ---------------------------------------------------------------

Vec3 Rigidbody::Velocity() const {
  if (isKinematic_) return kinematicVelocity_;
  return ToGlm(Body().getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (isKinematic_) {
    kinematicVelocity_ = velocity;
    return;
  }
  Body().setLinearVelocity(ToBt(FilterLinear(velocity)));
  body_->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  if (isKinematic_) return kinematicAngularVelocity_;
  return ToGlm(Body().getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
  if (isKinematic_) {
    kinematicAngularVelocity_ = angularVelocity;
    return;
  }
  Body().setAngularVelocity(ToBt(FilterAngular(angularVelocity)));
  body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& body = Body();
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      CommandGiven();
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      CommandGiven();
      break;
    case ForceMode::Impulse:
      body.setLinearVelocity(ToBt(FilterLinear(ToGlm(body.getLinearVelocity()) + force / std::max(mass_, kMinMass))));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(ToBt(FilterLinear(ToGlm(body.getLinearVelocity()) + force)));
      break;
  }
  body.activate(true);
}

// ---- place -------------------------------------------------------------------------------

Vec3 Rigidbody::Position() const { return GetTransform().Position(); }
Quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::SetPosition(const Vec3& position) {
  GetTransform().SetPosition(position);
  movePosition_.reset();
  WakeUp();
}

void Rigidbody::SetRotation(const Quat& rotation) {
  GetTransform().SetRotation(rotation);
  moveRotation_.reset();
  WakeUp();
}

void Rigidbody::MovePosition(const Vec3& position) {
  movePosition_ = position;
  CommandGiven();
  WakeUp();
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  moveRotation_ = glm::normalize(rotation);
  CommandGiven();
  WakeUp();
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  const Transform& t = GetTransform();
  return t.Position() + ComOffset(t.Rotation());
}

void Rigidbody::WakeUp() {
  if (body_ && !isKinematic_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return joined_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
