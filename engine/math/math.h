#pragma once
// Vector and rotation types of the engine and the arithmetic rules the game relies on.

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// sign(0) is +1.
inline float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

// Two vectors are the same when their squared distance is below 1e-10.
inline bool ApproximatelyEqual(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

// Two rotations are the same when the signed dot product of their quaternions exceeds 0.999999.
inline bool ApproximatelyEqual(const Quat& a, const Quat& b) { return glm::dot(a, b) > 0.999999f; }

// Angle in degrees between two rotations; uses min(|dot|, 1).
inline float AngleBetween(const Quat& a, const Quat& b) {
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return std::acos(d) * 2.0f * kRadToDeg;
}

// Rotation from Euler angles in degrees: first about z, then about x, then about y.
inline Quat Euler(float xDeg, float yDeg, float zDeg) {
  const Quat qx = glm::angleAxis(xDeg * kDegToRad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(yDeg * kDegToRad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(zDeg * kDegToRad, Vec3(0, 0, 1));
  return qy * qx * qz;
}
inline Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }

// Euler angles in degrees (each in [0, 360)) of a rotation, in the convention of Euler().
Vec3 ToEuler(const Quat& q);

inline Quat AngleAxis(float deg, const Vec3& axis) { return glm::angleAxis(deg * kDegToRad, glm::normalize(axis)); }

// Turns `from` toward `to` by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// A rotation whose forward (+z) looks along `forward` with `up` as near to its top as it can
// be; `current` comes back unchanged for a zero (or not finite) direction. Looking straight
// along `up` keeps world right as the right axis.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0), const Quat& current = kIdentityRotation);

// Critically damped smoothing toward `target` (a spring that never overshoots), as cameras and
// followers use: `velocity` is carried from call to call. A smooth time <= 0 counts as 1e-4 s,
// a time step <= 0 (or not finite) changes nothing, and no step passes the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = std::numeric_limits<float>::infinity());

// Whether every component is a finite number (no NaN, no infinity).
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace engine
