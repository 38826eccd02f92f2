/*
 * Turns anchors, pivot and reference-pixel sizes into screen rectangles. Nothing is cached: a
 * request for a rectangle recurses up the hierarchy until it meets a canvas or runs out of
 * parents, then the sizes are worked out on the way back down. Parking relies on the same
 * calculation to capture the current size before it changes the parent and the anchors.
 */
#include "engine/ui/rect_transform.h"

#include <string>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

UiRect WholeScreen(Application& app) {
  const Input& input = Input::Of(app);
  return {0.0f, 0.0f, static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

}  // namespace

Canvas* RectTransform::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(); }

float RectTransform::ScaleFactor() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

UiRect RectTransform::ParentScreenRect() const {
  const Transform* parent = Owner().GetTransform().Parent();
  // Ancestors with neither component are skipped. Canvas is tested first, so an object carrying
  // both counts as the whole screen, whatever its anchors say.
  for (; parent; parent = parent->Parent()) {
    const SceneObject& p = parent->Owner();
    if (p.GetComponent<Canvas>()) return WholeScreen(App());
    if (const auto* rect = p.GetComponent<RectTransform>()) return rect->ScreenRect();
  }
  return WholeScreen(App());
}

UiRect RectTransform::ScreenRect() const {
  if (Owner().GetComponent<Canvas>()) return WholeScreen(App());
  return ScreenRectWithin(ParentScreenRect(), ScaleFactor());
}

UiRect RectTransform::ScreenRectWithin(const UiRect& parent, float scale) const {
  const Vec2 origin = parent.Min();
  const Vec2 span{parent.width, parent.height};
  // With a parent of 800x600 at the origin, scale 2 and the default settings, lo and hi are both
  // (400, 300), size is 200x200 and min is (300, 200). Only sizeDelta and anchoredPosition are
  // scaled, since the parent is already in screen pixels.
  const Vec2 lo = origin + anchorMin * span;
  const Vec2 hi = origin + anchorMax * span;
  const Vec2 size = (hi - lo) + sizeDelta * scale;
  const Vec2 anchorPoint = lo + (hi - lo) * pivot;
  const Vec2 pivotPoint = anchorPoint + anchoredPosition * scale;
  const Vec2 min = pivotPoint - size * pivot;
  return {min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::Size() const {
  const UiRect r = ScreenRect();
  const float scale = ScaleFactor();
  // A scale of zero or less would divide by zero or flip the size, so it counts as 1.
  return Vec2(r.width, r.height) / (scale > 0.0f ? scale : 1.0f);
}

bool RectTransform::ParkUnder(RectTransform& target) { return ParkUnder(target.Owner()); }

bool RectTransform::ParkUnder(SceneObject& parent) {
  SceneObject& self = Owner();
  Transform& transform = self.GetTransform();
  auto refuse = [&](const std::string& why) {
    App().GetLog().Error("Cannot park '" + self.Name() + "' under '" + parent.Name() + "': " + why, this);
    return false;
  };
  // Both checks come before any change, so a refusal leaves the object untouched; the second keeps
  // the hierarchy free of cycles.
  if (parent.GetScene() != self.GetScene()) return refuse("it belongs to another scene");
  if (&parent == &self || parent.GetTransform().IsChildOf(transform))
    return refuse("it is the object itself or one of its children");

  // Read before SetParent, because the size of a stretched rectangle depends on the old parent and
  // the old anchors.
  const Vec2 size = Size();
  const auto* parentRect = parent.GetComponent<RectTransform>();
  const Vec2 point = parentRect ? parentRect->pivot : Vec2(0.5f, 0.5f);
  transform.SetParent(&parent.GetTransform(), true);
  transform.SetLocalPosition(Vec3(0.0f));
  transform.SetLocalRotation(kIdentityRotation);
  anchorMin = anchorMax = point;
  anchoredPosition = {0.0f, 0.0f};
  // The anchors are now equal and span nothing, so sizeDelta alone is the whole size.
  sizeDelta = size;
  return true;
}

}  // namespace engine
