/*
 * Converts points between world space, view space and screen pixels, and builds matrices for the
 * same view. A world point is brought into view space by undoing the camera's position and
 * rotation, then divided by half the view's extent at its depth to give pixels; the way back
 * multiplies by the same extents. The numeric lens settings pass through the private limiting
 * helpers, and the screen size is fetched afresh on each call.
 */
#include "engine/core/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
constexpr float kMinFov = 0.01f;     // degrees
constexpr float kMaxFov = 179.0f;    // degrees
constexpr float kMinExtent = 1e-6f;  // world units: smallest orthographic size, near plane, depth
}  // namespace

Camera* Camera::Main(Application& app) {
  for (SceneObject* obj : app.FindObjectsWithTag(kMainCameraTag))
    for (Camera* cam : obj->GetComponents<Camera>())
      if (cam->Enabled()) return cam;
  return app.FindObjectOfType<Camera>();
}

Camera* Camera::Main() { return Main(Application::Current()); }

Vec2 Camera::ScreenSize() const {
  const Screen& screen = App().State<Screen>();
  // At least one pixel each way keeps Aspect() and the divisions by the screen size finite: a 0 x
  // 960 screen counts as 1 x 960.
  return {static_cast<float>(std::max(screen.width, 1)), static_cast<float>(std::max(screen.height, 1))};
}

float Camera::Aspect() const {
  const Vec2 size = ScreenSize();
  return size.x / size.y;
}

float Camera::TanHalfFov() const {
  // The finite check comes first because std::clamp lets NaN through; below 180 degrees the
  // tangent of the half-angle stays finite and positive.
  const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, kMinFov, kMaxFov) : 60.0f;
  return std::tan(0.5f * fov * kDegToRad);
}

float Camera::OrthoHalfHeight() const {
  return std::isfinite(orthographicSize) ? std::max(std::fabs(orthographicSize), kMinExtent) : 5.0f;
}

float Camera::Near() const {
  const float n = std::isfinite(nearClipPlane) ? nearClipPlane : 0.3f;
  // Only the perspective projection divides by depth, so an orthographic near plane may be zero or
  // lie behind the camera.
  return orthographic ? n : std::max(n, kMinExtent);
}

float Camera::Far() const {
  const float f = std::isfinite(farClipPlane) ? farClipPlane : 1000.0f;
  return std::max(f, Near() + kMinExtent);
}

Vec3 Camera::WorldToViewPoint(const Vec3& world) const {
  const Transform& t = GetTransform();
  return glm::inverse(t.Rotation()) * (world - t.Position());
}

Vec3 Camera::ViewToWorldPoint(const Vec3& view) const {
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * view;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  return glm::mat4_cast(glm::inverse(t.Rotation())) * glm::translate(Mat4(1.0f), -t.Position());
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    const float h = OrthoHalfHeight();
    const float w = h * Aspect();
    return glm::orthoLH_NO(-w, w, -h, h, Near(), Far());
  }
  return glm::perspectiveLH_NO(2.0f * std::atan(TanHalfFov()), Aspect(), Near(), Far());
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewPoint(world);
  // Half the view's size at the point's depth: normalised coordinates are v / half.
  float halfHeight = OrthoHalfHeight();
  if (!orthographic) {
    // A point in the camera's own plane has no projection; keep the result finite.
    const float depth = std::fabs(v.z) < kMinExtent ? std::copysign(kMinExtent, v.z) : v.z;
    halfHeight = depth * TanHalfFov();
  }
  const float halfWidth = halfHeight * Aspect();
  const Vec2 size = ScreenSize();
  // At 60 degrees, depth 10 gives a half height of about 5.77, so on a screen 960 high y = 2.887
  // lands at (0.5 + 1) * 0.5 * 960 = 720.
  return {(v.x / halfWidth + 1.0f) * 0.5f * size.x, (v.y / halfHeight + 1.0f) * 0.5f * size.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Vec2 size = ScreenSize();
  const Vec2 ndc(screen.x / size.x * 2.0f - 1.0f, screen.y / size.y * 2.0f - 1.0f);
  // A negative depth gives negative extents, which undoes the mirroring of points behind a
  // perspective camera; at depth 0 its extents vanish and every pixel maps to the camera's
  // position.
  const float halfHeight = orthographic ? OrthoHalfHeight() : screen.z * TanHalfFov();
  const float halfWidth = halfHeight * Aspect();
  return ViewToWorldPoint({ndc.x * halfWidth, ndc.y * halfHeight, screen.z});
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Transform& t = GetTransform();
  const Vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, Near()});
  if (orthographic) return {onNear, glm::normalize(t.Forward())};
  // The direction through the point at depth 1 stays defined whatever the near plane.
  const Vec3 atOne = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  return {onNear, glm::normalize(atOne - t.Position())};
}

}  // namespace engine
