#pragma once
// Conversions between the engine's glm types and Bullet's. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include "engine/math/math.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// The rotation of a Bullet basis, on the same side of the quaternion sphere as `near`, so that
// signed comparisons of successive rotations stay meaningful.
inline Quat RotationOf(const btTransform& t, const Quat& near) {
  btQuaternion q;
  t.getBasis().getRotation(q);
  Quat r = ToGlm(q);
  if (glm::dot(r, near) < 0.0f) r = -r;
  return r;
}

}  // namespace engine::physics_detail
