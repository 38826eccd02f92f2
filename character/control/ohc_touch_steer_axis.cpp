/*
 * Turns the first touch's last movement into a bounded steering axis.
 */
#include "character/control/ohc_touch_steer_axis.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

float OhcTouchSteerHorizontalAxis(engine::Application& app, float steeringSpeedForMobile) {
  const engine::Input& input = engine::Input::Of(app);
  if (input.TouchCount() == 0) return 0.0f;
  const engine::Touch& touch = input.Touches().front();
  if (touch.deltaPosition.x == 0.0f) return 0.0f;
  const float length = glm::length(touch.deltaPosition);
  if (length == 0.0f) return 0.0f;
  const float sign = touch.deltaPosition.x < 0.0f ? -1.0f : 1.0f;
  // Vertical travel counts through the length: a movement of (-3, 4) over 0.02 s with factor 5
  // gives 5 * 0.02 * -1 * 5 = -0.5.
  const float axis = length * touch.deltaTime * sign * steeringSpeedForMobile;
  return std::isfinite(axis) ? std::clamp(axis, -1.0f, 1.0f) : 0.0f;
}
