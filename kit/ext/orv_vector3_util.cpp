/*
 * Draws one random fraction and interpolates with it; the padded overload moves both ends inward
 * and reuses the plain one.
 */
#include "kit/ext/orv_vector3_util.h"

#include "engine/core/application.h"

engine::Vec3 OrvVector3Util::GetRandomVector3Between(const engine::Vec3& min, const engine::Vec3& max) {
  const float t = engine::Application::Current().Rng().Value();
  return min + (max - min) * t;
}

engine::Vec3 OrvVector3Util::GetRandomVector3Between(const engine::Vec3& min, const engine::Vec3& max, float minPadding,
                                                     float maxPadding) {
  const engine::Vec3 lo = min + (max - min) * minPadding;
  // Paddings that add up to more than 1 put lo beyond hi, which reverses the segment.
  const engine::Vec3 hi = max + (min - max) * maxPadding;
  return GetRandomVector3Between(lo, hi);
}
