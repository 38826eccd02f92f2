#pragma once
// The first touch's movement in the last frame as a horizontal steering axis in [-1, 1]: the length of the
// movement times the touch's time since its last change times the steering factor, signed by the
// movement's x; 0 with no touch or with no horizontal movement.

namespace engine {
class Application;
}

float OhcTouchSteerHorizontalAxis(engine::Application& app, float steeringSpeedForMobile);
