#pragma once
// One finger on the screen as the input system reports it for the current frame.

#include <string_view>

#include "engine/math/math.h"

namespace engine {

enum class TouchPhase {
  Began,       // the finger touched down since the last frame
  Moved,       // the finger moved since the last frame
  Stationary,  // the finger is down and did not move
  Ended,       // the finger left the screen; the touch is gone next frame
  Canceled,    // the system stopped tracking the finger; gone next frame
};

std::string_view ToString(TouchPhase phase);

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};       // pixels, origin at the bottom-left of the screen
  Vec2 deltaPosition{0.0f};  // movement since the last frame
  float deltaTime = 0.0f;    // seconds of real time since the touch last changed (0 when it began)
  int tapCount = 1;          // 2 for the second tap of a quick double tap, and so on
  TouchPhase phase = TouchPhase::Began;

  bool HasEnded() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

}  // namespace engine
