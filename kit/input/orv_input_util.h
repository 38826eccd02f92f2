#pragma once
// A steering axis from the first touch, for characters that steer left and right (or up and
// down) with a finger: the touch's movement in the last frame, as a value in [-1, 1].
//
//   const float steer = OrvInputUtil::GetCrossPlatformHorizontalAxis(steeringSpeedForMobile);
//   position.x += steer * sideSpeed * dt;
//
// The value is |movement| x (the touch's time since it last changed, in seconds) x
// steeringSpeedForMobile, signed by the movement's x (or y), clamped to [-1, 1]. The movement's
// length is multiplied by the time, not divided: a finger that pauses and moves on steers
// harder on its first move than one that kept moving. No touch, no movement along the axis, or
// a touch that has just begun gives 0; so does a not-a-number steering speed. Reads the current
// application's input (Input::Current()). On a desktop the mouse, held, is the first touch.

namespace engine {
struct Touch;
}

class OrvInputUtil {
 public:
  OrvInputUtil() = delete;

  static float GetCrossPlatformHorizontalAxis(float steeringSpeedForMobile);
  static float GetCrossPlatformVerticalAxis(float steeringSpeedForMobile);

 private:
  static float ConvertTouchToAxisX(const engine::Touch& touch, float steeringSpeedForMobile);
  static float ConvertTouchToAxisY(const engine::Touch& touch, float steeringSpeedForMobile);
};
