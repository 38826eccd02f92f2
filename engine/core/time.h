#pragma once
// Frame, fixed-step and unscaled time.

#include <cstdint>

namespace engine {

struct Time {
  double time = 0.0;          // scaled game time since start
  double unscaledTime = 0.0;  // real time since start, not affected by timeScale
  double deltaTime = 0.0;     // scaled duration of this frame (fixedDeltaTime inside a fixed step)
  double unscaledDeltaTime = 0.0;
  double fixedDeltaTime = 1.0 / 240.0;
  double fixedTime = 0.0;  // scaled time of the last fixed step
  double timeScale = 1.0;
  double maximumDeltaTime = 1.0 / 3.0;  // a longer frame counts as this long
  int64_t frameCount = 0;
  bool inFixedStep = false;

  // The duration a per-frame or per-step hook should use.
  double Delta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace engine
