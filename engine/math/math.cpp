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

Quat LookRotation(const Vec3& forward, const Vec3& up, const Quat& current) {
  if (!IsFinite(forward)) return current;
  const float length = glm::length(forward);
  if (!(length > 1e-6f)) return current;  // no direction to look along
  const Vec3 z = forward / length;
  Vec3 x = glm::cross(up, z);
  x = glm::dot(x, x) > 1e-10f ? glm::normalize(x) : Vec3(1, 0, 0);
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

namespace {

constexpr float kMinSmoothTime = 1e-4f;

// One step of the spring for one axis, with omega and the exponential term shared by the axes.
float DampAxis(float current, float target, float& velocity, float omega, float expTerm, float deltaTime,
               float maxChange) {
  float change = current - target;
  change = std::clamp(change, -maxChange, maxChange);
  const float goal = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * expTerm;
  float out = goal + (change + temp) * expTerm;
  // Never step past the target.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = (out - target) / deltaTime;
  }
  return out;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return current;
  smoothTime = std::max(kMinSmoothTime, std::isfinite(smoothTime) ? smoothTime : kMinSmoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float expTerm = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = std::isnan(maxSpeed) ? std::numeric_limits<float>::infinity() : maxSpeed * smoothTime;
  return DampAxis(current, target, velocity, omega, expTerm, deltaTime, maxChange);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return current;
  smoothTime = std::max(kMinSmoothTime, std::isfinite(smoothTime) ? smoothTime : kMinSmoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float expTerm = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // The speed limit holds for the whole vector, not per axis.
  Vec3 change = current - target;
  const float maxChange = std::isnan(maxSpeed) ? std::numeric_limits<float>::infinity() : maxSpeed * smoothTime;
  const float len = glm::length(change);
  if (len > maxChange && len > 0.0f) change *= maxChange / len;
  const Vec3 goal = current - change;
  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * expTerm;
  Vec3 out = goal + (change + temp) * expTerm;
  if (glm::dot(target - current, out - target) > 0.0f) {  // stepped past the target
    out = target;
    velocity = (out - target) / deltaTime;
  }
  return out;
}

}  // namespace engine
