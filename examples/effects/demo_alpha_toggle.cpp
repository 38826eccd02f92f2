/*
 * Fades a UI group out or in, ending the running fade first so that two do not drive the same
 * alpha.
 */
#include "examples/effects/demo_alpha_toggle.h"

#include "engine/core/application.h"
#include "engine/tween/tweens.h"

void DemoAlphaToggle::Toggle() {
  if (!group) {
    App().GetLog().Warning("The alpha toggle has no group", this);
    return;
  }
  // Mid-fade the alpha can be above 0 in either direction, so shown_, the end being faded to,
  // decides instead.
  const bool heading = fade_.IsActive() ? shown_ : group->alpha > 0.0f;  // toward visible, or visible
  fade_.Kill();
  shown_ = !heading;
  fade_ = engine::Tweens::Of(App()).Fade(*group, shown_ ? 1.0f : 0.0f, duration).SetUnscaledTime().Handle();
}
