/*
 * Adds a fixed turn to the local rotation each frame.
 */
#include "kit/effects/orv_continuous_rotater.h"

#include <cmath>

#include "engine/core/transform.h"

void OrvContinuousRotater::Update() {
  // The squared length is tested, so axes shorter than 1e-6 are skipped.
  if (!std::isfinite(angle) || !engine::IsFinite(axis) || glm::dot(axis, axis) < 1e-12f) return;
  engine::Transform& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() * engine::AngleAxis(angle, axis));
}
