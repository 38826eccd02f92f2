/*
 * Turns the first touch's latest movement into a clamped steering value, in the same way for x and
 * y. Each getter first rules out a missing touch or movement, then has its converter compute the
 * signed product, and clamps that. Nothing is kept between calls.
 */
#include "kit/input/orv_input_util.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace {

// The axis value clamped to [-1, 1]; not-a-number steers nothing.
float Clamped(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f); }

}  // namespace

float OrvInputUtil::GetCrossPlatformHorizontalAxis(float steeringSpeedForMobile) {
  const engine::Input& input = engine::Input::Current();
  if (input.TouchCount() == 0) return 0.0f;
  const engine::Touch& touch = input.GetTouch(0);
  // The converter treats a zero x as positive, so without this test a purely vertical movement
  // would steer sideways.
  if (touch.deltaPosition.x == 0.0f) return 0.0f;
  if (glm::length(touch.deltaPosition) == 0.0f) return 0.0f;
  return Clamped(ConvertTouchToAxisX(touch, steeringSpeedForMobile));
}

float OrvInputUtil::GetCrossPlatformVerticalAxis(float steeringSpeedForMobile) {
  const engine::Input& input = engine::Input::Current();
  if (input.TouchCount() == 0) return 0.0f;
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.deltaPosition.y == 0.0f) return 0.0f;
  if (glm::length(touch.deltaPosition) == 0.0f) return 0.0f;
  return Clamped(ConvertTouchToAxisY(touch, steeringSpeedForMobile));
}

float OrvInputUtil::ConvertTouchToAxisX(const engine::Touch& touch, float steeringSpeedForMobile) {
  const float sign = touch.deltaPosition.x < 0.0f ? -1.0f : 1.0f;
  // The full length counts, not just the x part: movement (-3, 4) over 0.02 s at speed 5 gives 5 *
  // 0.02 * -1 * 5 = -0.5.
  return glm::length(touch.deltaPosition) * touch.deltaTime * sign * steeringSpeedForMobile;
}

float OrvInputUtil::ConvertTouchToAxisY(const engine::Touch& touch, float steeringSpeedForMobile) {
  const float sign = touch.deltaPosition.y < 0.0f ? -1.0f : 1.0f;
  return glm::length(touch.deltaPosition) * touch.deltaTime * sign * steeringSpeedForMobile;
}
