/*
 * Moves the object to the target's position plus the offset in LateUpdate, at once or by one
 * SmoothDamp step whose velocity carries over to the next frame. Settings are read through the
 * virtual getters, so overrides in a subclass take effect.
 */
#include "character/camera/ohc_smooth_camera_follow.h"

#include "engine/core/application.h"
#include "engine/core/transform.h"

engine::Transform* OhcSmoothCameraFollow::Target() const { return target ? &target->GetTransform() : nullptr; }

void OhcSmoothCameraFollow::SetTarget(engine::Transform* value) {
  target = value ? engine::Ref<engine::SceneObject>(&value->Owner()) : engine::Ref<engine::SceneObject>();
}

void OhcSmoothCameraFollow::LateUpdate() {
  engine::Transform* followed = Target();
  if (!followed) return;
  engine::Transform& self = GetTransform();
  const engine::Vec3 desired = followed->Position() + FollowOffset();
  if (!engine::IsFinite(desired)) return;
  if (!SmoothFollow()) {
    self.SetPosition(desired);
    return;
  }
  engine::Vec3 v = velocity;
  const engine::Vec3 next =
      engine::SmoothDamp(self.Position(), desired, v, SmoothTime(), static_cast<float>(App().GetTime().deltaTime));
  // Stored together or not at all: a NaN kept in velocity would spoil every later step.
  if (!engine::IsFinite(next) || !engine::IsFinite(v)) return;
  velocity = v;
  self.SetPosition(next);
}
