#pragma once
// Random points on the straight segment between two points, drawn from the engine's seeded
// random source (Application::Current().Rng()): one t in [0, 1] for all three components.
//
//   Vec3 p = OrvVector3Util::GetRandomVector3Between(a, b);            // anywhere from a to b
//   Vec3 q = OrvVector3Util::GetRandomVector3Between(a, b, 0.1f, 0.1f);  // the middle 80 %

#include "engine/math/math.h"

class OrvVector3Util {
 public:
  // min + (max - min) * t.
  static engine::Vec3 GetRandomVector3Between(const engine::Vec3& min, const engine::Vec3& max);
  // The same between lo = min + (max - min) * minPadding and hi = max + (min - max) * maxPadding:
  // the paddings are fractions of the segment kept free at each end.
  static engine::Vec3 GetRandomVector3Between(const engine::Vec3& min, const engine::Vec3& max, float minPadding,
                                              float maxPadding);
};
