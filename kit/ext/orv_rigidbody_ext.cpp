/*
 * Computes a launch velocity from angle, offset and gravity and adds it to a body, or clears or
 * freezes the body's motion. ThrowAt tests its input and each risky intermediate result, and every
 * refusal leaves through one helper that logs and returns false, so the force call is reached only
 * with a finite launch.
 */
#include "kit/ext/orv_rigidbody_ext.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/application.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr float kDegreesToRadians = 0.0174532924f;

// 45, 0.5, -30 (no trailing zeros).
std::string Degrees(float angle) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(angle));
  return text;
}

bool Refuse(const engine::Rigidbody& body, const std::string& why) {
  body.App().GetLog().Error("ThrowAt: " + why + "; the velocity is left as it was", &body);
  return false;
}

}  // namespace

bool OrvRigidbodyExt::ThrowAt(engine::Rigidbody& body, const engine::Vec3& target, float angle) {
  // The negated form also rejects NaN. At 0 or 90 degrees sin 2a, a divisor below, would vanish.
  if (!(angle > 0.0f && angle < 90.0f))
    return Refuse(body, "the angle must be between 0 and 90 degrees, got " + Degrees(angle));
  if (!engine::IsFinite(target)) return Refuse(body, "the target is not a finite point");
  const engine::Vec3 p = body.Position();
  const float dx = target.x - p.x;
  const float dz = target.z - p.z;
  const float d = glm::length(engine::Vec3(dx, 0.0f, dz));
  const float h = target.y - p.y;
  // Without a horizontal offset, normalizing the direction would divide zero by zero.
  if (!(d > 0.0f)) return Refuse(body, "the target is straight above or below the body, no slanted throw reaches it");
  const float a = angle * kDegreesToRadians;
  const engine::Vec3 direction = glm::normalize(engine::Vec3(dx, d * std::tan(a), dz));
  const float g = glm::length(engine::PhysicsWorld::Of(body.App()).Gravity());
  // On level ground (h = 0) with g = 10, d = 10 and 45 degrees this is 100, a speed of 10.
  const float root = g * (d + h / std::tan(a)) / std::sin(2.0f * a);
  // A negative or NaN value must not reach the square root.
  if (!(root >= 0.0f))
    return Refuse(body, "no throw at " + Degrees(angle) + " degrees reaches the target, it lies too far below");
  const engine::Vec3 launch = direction * std::sqrt(root);
  // An infinite root passes the test above and is caught here.
  if (!engine::IsFinite(launch)) return Refuse(body, "the launch velocity is not a finite number");
  body.AddForce(launch, engine::ForceMode::VelocityChange);
  return true;
}

void OrvRigidbodyExt::ResetVelocity(engine::Rigidbody& rigidbody) {
  rigidbody.SetVelocity(engine::Vec3(0.0f));
  rigidbody.SetAngularVelocity(engine::Vec3(0.0f));
}

void OrvRigidbodyExt::Lock(engine::Rigidbody& rigidbody) {
  rigidbody.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
}
