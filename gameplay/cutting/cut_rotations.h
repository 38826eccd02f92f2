#pragma once
// The rotations of the two halves of a cut ball: half 1 has its local up axis along the
// cut-plane normal, half 2 against it.

#include "engine/math/math.h"

namespace cutting {

// The rotation whose forward (+z) axis is `forward` and whose up (+y) axis leans toward
// world up. When `forward` is parallel to world up, the rotation keeps world +x as its right
// axis, so a level cut across world up gives the upper half the template's own rotation.
engine::Quat LookRotation(const engine::Vec3& forward);

struct HalfRotations {
  engine::Quat first;   // local up along the normal
  engine::Quat second;  // local up against the normal
};
HalfRotations HalfBallRotations(const engine::Vec3& cutPlaneNormal);

}  // namespace cutting
