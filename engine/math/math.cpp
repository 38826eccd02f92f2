#include "engine/math/math.h"

namespace engine {

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r;
}
}  // namespace

Vec3 ToEuler(const Quat& q) {
  // Inverse of q = qy * qx * qz (rotation matrix R = Ry * Rx * Rz).
  const glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; R(1,2) = -sin(x)
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  if (angle <= maxDegrees) return to;  // within reach: land exactly
  return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace engine
