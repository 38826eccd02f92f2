#pragma once
// The rectangle of a UI object, relative to its parent's rectangle (the nearest ancestor with a
// RectTransform, or the canvas's rectangle, which is the whole screen). All settings are in reference pixels
// of the canvas:
//
//   anchors           the corners of the rectangle as fractions of the parent (0,0 bottom-left,
//                     1,1 top-right); equal anchors make a fixed size, different ones stretch
//   sizeDelta         the size added to the anchored span (the whole size when the anchors are equal)
//   pivot             the point of the rectangle (fractions of its size) that anchoredPosition places
//   anchoredPosition  the pivot's offset from the anchor point (the anchors' span, at pivot)
//
// The scene object's Transform plays no part in UI layout.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class SceneObject;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // The rectangle in screen pixels (origin bottom-left). An object that carries a Canvas is the whole screen.
  UiRect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 px) const { return ScreenRect().Contains(px); }
  // The size in reference pixels.
  Vec2 Size() const;
  // The nearest canvas at or above this object, or null.
  Canvas* GetCanvas() const;
  // Screen pixels per reference pixel (the canvas's), 1 without a canvas.
  float ScaleFactor() const;
  // The parent's rectangle in screen pixels.
  UiRect ParentScreenRect() const;
  // The rectangle within a parent rectangle of screen pixels, at `scale` screen pixels per reference pixel
  // (what ScreenRect computes from the parent's rectangle and ScaleFactor()).
  UiRect ScreenRectWithin(const UiRect& parent, float scale) const;

  // Stretches over the whole parent rectangle.
  void FillParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }

  // Parks this rectangle at a point of the UI: makes its object a child of `target`'s object (keeping its world
  // scale, local position and rotation zero), fixes both anchors at the target's pivot and zeroes
  // anchoredPosition, so that this rectangle's pivot sits on the target's pivot; the size stays what it was (in
  // reference pixels), even for a rectangle that stretched with its old parent.
  //
  //   indicator.ParkUnder(*step.indicatorPoint);
  //
  // Refused with a logged error, changing nothing, when the target lies in another scene (a scene owns its
  // objects) or is this object or one of its children. Returns whether it parked.
  bool ParkUnder(RectTransform& target);
  // The same under any object; one without a RectTransform (a canvas) counts its centre as the pivot.
  bool ParkUnder(SceneObject& parent);

  template <class B>
  static void Reflect(B& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
  }
};

}  // namespace engine
