/*
 * Rolls the object a little each frame, by an angle scaled with the frame's delta time.
 */
#include "kit/effects/orv_continuous_blob_light_projector.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

void OrvContinuousBlobLightProjector::Update() {
  const float degrees = Speed() * static_cast<float>(App().GetTime().deltaTime);
  if (!std::isfinite(degrees) || degrees == 0.0f) return;
  engine::Transform& t = GetTransform();
  const engine::Vec3 forward = t.Forward();
  if (!engine::IsFinite(forward)) return;
  // The turn multiplies from the left because forward is a world direction, like the rotation it
  // changes.
  t.SetRotation(engine::AngleAxis(degrees, forward) * t.Rotation());
}
