/*
 * While button 0 is held, reads the object's rotation back as Euler angles, adds the pointer's
 * movement since the last frame, and writes the clamped result. The angles live only in the
 * transform; lastPos is what a drag carries from one frame to the next.
 */
#include "character/camera/ohc_clamped_object_rotation_with_touch_and_mouse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace {

// An angle in [0, 360) as a signed angle in (-180, 180].
float Signed(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

// The angle moved by `step` degrees from `current` ([0, 360)), as a signed angle that does not wrap.
float Stepped(float current, float step) { return std::clamp(Signed(current) + step, -180.0f, 180.0f); }

}  // namespace

float OhcClampedObjectRotationWithTouchAndMouse::ClampAngle(float angle, float from, float to) {
  // NaN would slip past every comparison below, so a non-finite angle counts as 0.
  float a = std::isfinite(angle) ? std::fmod(angle, 360.0f) : 0.0f;
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  if (a < from) a = from;
  if (a > to) a = to;
  return a < 0.0f ? a + 360.0f : a;
}

void OhcClampedObjectRotationWithTouchAndMouse::Update() {
  const engine::Input& input = engine::Input::Of(App());
  const engine::Vec2 pointer = input.MousePosition();
  const engine::Vec3 p(pointer.x, pointer.y, 0.0f);
  // Without this, a new drag would start with a jump from where the last one ended.
  if (input.GetMouseButtonDown(0)) lastPos = p;
  if (!input.GetMouseButton(0)) return;
  delta = p - lastPos;
  engine::Transform& t = GetTransform();
  const engine::Vec3 angles = engine::ToEuler(t.Rotation());
  const float dt = static_cast<float>(App().GetTime().deltaTime);
  // With angles.x 350, a step of -15 and minX -20: -10 becomes -25, is clamped to -20 and comes
  // back as 340.
  const float pitch = ClampAngle(Stepped(angles.x, -dt * delta.y * sensitivityY), minX, maxX);
  const float yaw = ClampAngle(Stepped(angles.y, dt * delta.x * sensitivityX), minY, maxY);
  t.SetRotation(engine::Euler(pitch, yaw, 0.0f));
  lastPos = p;
}
