#pragma once
// Helpers shared by the physics world's source files. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/transform.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/physics_material.h"

namespace engine::physics_detail {

// Continuous collision detection here clamps a fast body's motion at the first thing its swept
// sphere hits and keeps its velocity, so that the next step's contact bounces it with its full
// bounciness. Bullet's predictive contacts would stop it dead instead (they carry no
// restitution), so they are switched off.
class BulletWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

// Collision groups: dynamic bodies meet everything; static and kinematic pieces meet dynamic
// bodies and triggers; triggers meet dynamic and kinematic bodies.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

inline int MaskOf(int group) {
  switch (group) {
    case kDynamicGroup:
      return btBroadphaseProxy::AllFilter;
    case kTriggerGroup:
      return kDynamicGroup | kKinematicGroup;
    default:
      return kDynamicGroup | kTriggerGroup;
  }
}

// Combine rules travel in btCollisionObject::getUserIndex2(): friction rule, bounce rule << 4.
inline void ApplyMaterial(btCollisionObject& o, const PhysicsMaterial& m) {
  o.setFriction(std::max(m.friction, 0.0f));
  o.setRestitution(std::max(m.bounciness, 0.0f));
  o.setUserIndex2(static_cast<int>(m.frictionCombine) | (static_cast<int>(m.bounceCombine) << 4));
}
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b);
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b);

// Puts a body somewhere: a jump leaves no velocity behind, a move lets Bullet derive one.
inline void PlaceBody(btRigidBody& body, const btTransform& pose, bool jump) {
  body.setWorldTransform(pose);
  if (jump) body.setInterpolationWorldTransform(pose);
}

// Asks for an object's memory ahead of its use. A pass over the bodies meets a cache miss at
// nearly every object (Bullet's step has pushed them out); asking a few bodies ahead lets the
// misses overlap instead of waiting for each in turn.
inline void Prefetch(const void* from, std::size_t bytes) {
  const auto* p = static_cast<const char*>(from);
  for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
}
constexpr std::size_t kPrefetchAhead = 8;  // bodies

// The pose of `t` relative to the object `ancestor` (in its unscaled local frame), composed
// from local poses only, so that it does not change while the two move together.
inline void RelativePose(const Transform& t, const Transform& ancestor, Vec3& position, Quat& rotation) {
  position = Vec3(0.0f);
  rotation = kIdentityRotation;
  for (const Transform* at = &t; at && at != &ancestor; at = at->Parent()) {
    position = at->LocalPosition() + at->LocalRotation() * (at->LocalScale() * position);
    rotation = at->LocalRotation() * rotation;
  }
}

}  // namespace engine::physics_detail
