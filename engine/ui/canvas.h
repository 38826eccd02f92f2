#pragma once
// The root of a piece of UI: everything under it is laid out in reference pixels and scaled to the screen so
// that the reference rectangle fits whole (a portrait layout stays whole in a landscape window). Canvases
// draw when their object is active, lowest sortingOrder first (ties: scene order); a canvas under another
// canvas draws on its own, full screen, with its own order and scale.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{540.0f, 960.0f};

  // Screen pixels per reference pixel: min(screen width / ref.x, screen height / ref.y); 1 when a reference
  // side is not positive.
  float ScaleFactor() const;
  // The whole screen, in screen pixels.
  UiRect ScreenRect() const;

  void Awake() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder).Field("referenceResolution", &Canvas::referenceResolution);
  }
};

}  // namespace engine
