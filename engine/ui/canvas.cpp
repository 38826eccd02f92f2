/*
 * Works out a canvas's scale and full-screen rectangle from the current screen size at each call,
 * so a resize needs no notification.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::ScaleFactor() const {
  const Input& input = Input::Of(App());
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  // With a 540 x 960 reference, a 1080 x 1200 screen gives min(2, 1.25) = 1.25.
  return std::min(static_cast<float>(input.ScreenWidth()) / referenceResolution.x,
                  static_cast<float>(input.ScreenHeight()) / referenceResolution.y);
}

UiRect Canvas::ScreenRect() const {
  const Input& input = Input::Of(App());
  return {0.0f, 0.0f, static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

void Canvas::Awake() { UiSystem::Of(App()); }

}  // namespace engine
