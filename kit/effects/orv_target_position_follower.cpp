/*
 * Eases the object toward the target plus offset, carrying the velocity over between frames; after
 * a preset changes the offset, the position catches up gradually.
 */
#include "kit/effects/orv_target_position_follower.h"

#include "engine/core/application.h"
#include "engine/core/transform.h"

engine::Transform* OrvTargetPositionFollower::Target() const { return target ? &target->GetTransform() : nullptr; }

void OrvTargetPositionFollower::LateUpdate() {
  engine::Transform* followed = Target();
  if (!followed) return;
  engine::Transform& t = GetTransform();
  const engine::Vec3 goal = followed->Position() + offset;
  if (!engine::IsFinite(goal)) return;
  // Damping works on a copy, so a result that is not finite leaves the stored velocity and
  // position untouched.
  engine::Vec3 v = velocity;
  const engine::Vec3 next =
      engine::SmoothDamp(t.Position(), goal, v, kSmoothTime, static_cast<float>(App().GetTime().deltaTime));
  if (!engine::IsFinite(next) || !engine::IsFinite(v)) return;
  velocity = v;
  t.SetPosition(next);
}

void OrvTargetPositionFollower::SetCamera() {
  // Calls accumulate: from (0, 9.1, -7.5), one gives (1, 9.1, -12.5) and two give (2, 9.1, -17.5).
  offset += engine::Vec3(1.0f, 0.0f, -5.0f);
  GetTransform().SetLocalRotation(engine::Euler(40.0f, -10.0f, 0.0f));
}

void OrvTargetPositionFollower::ResetCamera() {
  offset = engine::Vec3(0.0f, 9.1f, -7.5f);
  GetTransform().SetLocalRotation(engine::Euler(60.0f, 0.0f, 0.0f));
}
