#include "gameplay/cutting/cut_rotations.h"

#include <cmath>

namespace cutting {

using engine::Quat;
using engine::Vec3;

Quat LookRotation(const Vec3& forward) {
  const float length = glm::length(forward);
  if (!(length > 1e-6f)) return engine::kIdentityRotation;  // no direction to look along
  const Vec3 z = forward / length;
  Vec3 x = glm::cross(Vec3(0, 1, 0), z);
  // Along world up the hint gives no right axis: keep world right.
  x = glm::dot(x, x) > 1e-10f ? glm::normalize(x) : Vec3(1, 0, 0);
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

HalfRotations HalfBallRotations(const Vec3& cutPlaneNormal) {
  const Quat first = LookRotation(cutPlaneNormal) * engine::Euler(90, 0, 0);
  return {first, first * engine::Euler(180, 0, 0)};
}

}  // namespace cutting
