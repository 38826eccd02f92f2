#pragma once
// A camera: a component that sees the scene from its object's position, looking along the
// object's forward axis.
//
// Conventions:
// - The camera looks along +z of its transform (Transform::Forward()); +y (Up()) is the top of
//   the screen and +x (Right()) its right side. Its object's scale is ignored.
// - View space: x right, y up, z forward; z is the depth of a point in world units along the
//   view (positive in front of the camera).
// - Screen space: pixels, origin at the bottom-left corner of the screen, x to the right, y up;
//   the screen is the whole Screen of the application (540 x 960 until the game sets it).
// - ProjectionMatrix() maps view space to OpenGL clip space (x, y, z of the normalised device
//   coordinates in [-1, 1], z = -1 on the near plane and +1 on the far plane).
// - Perspective: fieldOfView is the vertical angle in degrees; the horizontal one follows
//   from the screen's aspect ratio. Orthographic: orthographicSize is half the view's height
//   in world units.
// Nothing here needs a window: headless runs project points just the same.

#include <string_view>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

class Application;

// The size of the screen (or window) in pixels, one per application (app.State<Screen>()).
// The game sets it from its command line (Input::SetScreenSize); cameras and the input system
// read it from here.
struct Screen {
  int width = 540;
  int height = 960;
};

// A half-line in world space; direction has unit length.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  // The tag that marks the main camera.
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;  // perspective: vertical angle in degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // orthographic: half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor = Color::Black();

  // Scene settings, by the names scene files use.
  template <class Builder>
  static void Reflect(Builder& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
  }

  // The first enabled camera on an active object tagged "MainCamera", else the first enabled
  // camera on an active object, else null; in the order of the scene searches.
  static Camera* Main(Application& app);
  static Camera* Main();  // of the current application

  Vec2 ScreenSize() const;  // pixels
  float Aspect() const;     // width / height

  Mat4 ViewMatrix() const;        // world -> view space
  Mat4 ProjectionMatrix() const;  // view space -> clip space
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // World point -> (pixel x, pixel y, depth in world units along the view). A point behind a
  // perspective camera has a negative depth (and its x, y are mirrored through the centre).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // (pixel x, pixel y, depth along the view) -> world point; the inverse of WorldToScreenPoint.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // The ray from the near plane through a screen point (pixels): from the camera's position
  // outward for a perspective camera, along the forward axis for an orthographic one.
  Ray ScreenPointToRay(const Vec2& screen) const;

  // World point <-> view space (x right, y up, z forward).
  Vec3 WorldToViewPoint(const Vec3& world) const;
  Vec3 ViewToWorldPoint(const Vec3& view) const;

 private:
  // The settings, limited to values that give a usable projection.
  float TanHalfFov() const;
  float OrthoHalfHeight() const;
  float Near() const;
  float Far() const;
};

}  // namespace engine
