/*
 * Samples the axis once per update, turns it into a frame-rate independent step and keeps the
 * sample for the label and LastAxis().
 */
#include "examples/swipe/axis_steered_block.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "kit/input/orv_input_util.h"

void AxisSteeredBlock::Update() {
  lastAxis_ = OrvInputUtil::GetCrossPlatformHorizontalAxis(steeringSpeedForMobile);
  engine::Transform& t = GetTransform();
  engine::Vec3 p = t.Position();
  const float step = lastAxis_ * sideSpeed * static_cast<float>(App().GetTime().deltaTime);
  // The sign of the limit is dropped so that clamp gets ordered bounds; a non-finite limit pins x
  // to 0.
  const float bound = std::isfinite(limit) ? std::fabs(limit) : 0.0f;
  if (std::isfinite(step)) p.x = std::clamp(p.x + step, -bound, bound);
  t.SetPosition(p);
  if (engine::TextLabel* label = axisLabel.Get()) {
    char text[32];
    std::snprintf(text, sizeof text, "Axis: %+.2f", lastAxis_);
    label->text = text;
  }
}
