#pragma once
// Extensions of rigid bodies: throwing at a target, stopping, and locking in place.
//
//   OrvRigidbodyExt::ThrowAt(body, basket, 45.0f);  // adds the launch velocity
//   OrvRigidbodyExt::ResetVelocity(body);
//   OrvRigidbodyExt::Lock(body);                     // no movement, no turning
//
// ThrowAt never hands the physics a velocity that is not a number: a throw that cannot be made
// (angle not strictly between 0 and 90 degrees, target straight above or below the body, a
// target no throw at that angle reaches, non-finite input) is refused with an error in the
// log (the body as context), and the body's velocity is left as it was. A kinematic body
// takes no velocity change (as with Rigidbody::AddForce).

#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"

class OrvRigidbodyExt {
 public:
  // Adds, as an instant velocity change that ignores the mass, the launch velocity that
  // carries the body from its position toward `target` at `angle` degrees above the
  // horizontal under the physics world's gravity: the horizontal direction to the target
  // tilted up by the angle, at speed sqrt(g * (d + h / tan a) / sin 2a) (d the horizontal
  // distance, h the height of the target above the body). The body's own velocity stays and
  // the launch is added to it. True when thrown, false when refused.
  static bool ThrowAt(engine::Rigidbody& body, const engine::Vec3& target, float angle);
  // Velocity and angular velocity (0, 0, 0).
  static void ResetVelocity(engine::Rigidbody& rigidbody);
  // Freezes position x, y, z and rotation x, y, z.
  static void Lock(engine::Rigidbody& rigidbody);
};
