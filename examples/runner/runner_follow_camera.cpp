#include "examples/runner/runner_follow_camera.h"

#include <cmath>

#include "engine/core/application.h"

namespace {

// The heading of a transform in degrees about the world up (0 along +z, 90 along +x).
float HeadingOf(const engine::Transform& t) {
  const engine::Vec3 f = t.Forward();
  return std::atan2(f.x, f.z) * engine::kRadToDeg;
}

}  // namespace

void RunnerFollowCamera::Place(const engine::Transform& followed) {
  const engine::Quat heading = engine::Euler(0.0f, yaw_, 0.0f);
  engine::Transform& t = Owner().GetTransform();
  t.SetPosition(followed.Position() + heading * offset);
  const engine::Vec3 point = followed.Position() + heading * lookOffset;
  t.SetRotation(engine::LookRotation(point - t.Position(), engine::Vec3(0, 1, 0), t.Rotation()));
}

void RunnerFollowCamera::Start() {
  // The first frame already shows the runner from behind.
  if (engine::SceneObject* followed = target.Get()) {
    yaw_ = HeadingOf(followed->GetTransform());
    Place(followed->GetTransform());
  }
}

void RunnerFollowCamera::LateUpdate() {
  engine::SceneObject* followed = target.Get();
  if (!followed) return;
  // Ease along the shorter way round.
  const float turn = std::remainder(HeadingOf(followed->GetTransform()) - yaw_, 360.0f);
  const float dt = static_cast<float>(App().GetTime().deltaTime);
  yaw_ = std::remainder(engine::SmoothDamp(yaw_, yaw_ + turn, yawVelocity_, smoothTime, dt), 360.0f);
  Place(followed->GetTransform());
}
