/*
 * Derives both half orientations from one normal by pitching about the local x axis.
 */
#include "gameplay/cutting/cut_rotations.h"

#include <cmath>

namespace cutting {

using engine::Quat;
using engine::Vec3;

Quat LookRotation(const Vec3& forward) { return engine::LookRotation(forward); }

HalfRotations HalfBallRotations(const Vec3& cutPlaneNormal) {
  // The 90-degree pitch carries local up onto forward, which is the normal; 180 more reverses it.
  const Quat first = LookRotation(cutPlaneNormal) * engine::Euler(90, 0, 0);
  return {first, first * engine::Euler(180, 0, 0)};
}

}  // namespace cutting
