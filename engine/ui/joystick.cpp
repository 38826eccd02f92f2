/*
 * Turns touches in screen pixels into a direction no longer than 1. Press claims the pad for one
 * finger and runs Drag at once; Drag measures the finger from the pad's centre in ranges. Release
 * and OnDisable also end in SetInput, which keeps thumb and axes in step.
 */
#include "engine/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Joystick::Awake() {
  // The UI system hands the pad its touches.
  UiSystem::Of(App());
}

void Joystick::OnDisable() {
  finger_ = -1;
  SetInput(Vec2(0.0f));
}

RectTransform* Joystick::Handle() {
  if (RectTransform* h = handle.Get()) return h;
  if (Transform* child = Owner().GetTransform().Find("Handle"))
    if (auto* rect = child->Owner().GetComponent<RectTransform>()) {
      handle = Ref<RectTransform>(rect);
      return rect;
    }
  return nullptr;
}

float Joystick::Range() const {
  if (handleRange > 0.0f) return handleRange;
  const auto* rect = Owner().GetComponent<RectTransform>();
  if (!rect) return 1.0f;
  const Vec2 size = rect->Size();
  // The floor keeps Drag from dividing by zero on an empty pad.
  return std::max(1e-3f, 0.5f * std::min(size.x, size.y));
}

bool Joystick::Press(int fingerId, Vec2 screenPoint) {
  if (finger_ >= 0 || !IsActiveAndEnabled()) return false;
  finger_ = fingerId;
  Drag(fingerId, screenPoint);
  return true;
}

void Joystick::Drag(int fingerId, Vec2 screenPoint) {
  if (fingerId != finger_ || finger_ < 0) return;
  const auto* rect = Owner().GetComponent<RectTransform>();
  if (!rect) return;
  const float scale = std::max(1e-6f, rect->ScaleFactor());
  // At scale 2 and range 90, a finger 90 pixels right of centre gives an offset of 45 and an input
  // of 0.5.
  const Vec2 offset = (screenPoint - rect->ScreenRect().Center()) / scale;
  SetInput(offset / Range());
}

void Joystick::Release(int fingerId) {
  if (fingerId != finger_) return;
  finger_ = -1;
  SetInput(Vec2(0.0f));
}

void Joystick::SetInput(Vec2 v) {
  // NaN would pass the length tests below.
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) v = Vec2(0.0f);
  const float length = glm::length(v);
  // Scales both axes together to keep the direction: (3, 4) becomes (0.6, 0.8).
  if (length > 1.0f) v /= length;
  // The thumb shows where the finger is (within the range), the dead zone included.
  if (RectTransform* h = Handle()) h->anchoredPosition = v * Range();
  input_ = length < std::clamp(deadZone, 0.0f, 1.0f) ? Vec2(0.0f) : v;
}

}  // namespace engine
