#include "kit/effects/orv_bounce_effect.h"

#include <cmath>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/data/invoke.h"
#include "engine/tween/tweens.h"

namespace {
constexpr const char* kWhenBounce = "WhenBounce";
}

void OrvBounceEffect::OnEnable() { StartBounce(); }

void OrvBounceEffect::OnDisable() { StopBounce(); }

void OrvBounceEffect::StartBounce() {
  engine::Invocations::Of(App()).Repeat(
      *this, kWhenBounce, [this] { WhenBounce(); }, 0.0f, BounceTime());
}

void OrvBounceEffect::StopBounce() { engine::CancelInvoke(*this, kWhenBounce); }

void OrvBounceEffect::WhenBounce() {
  const float height = BounceHeight();
  const float half = BounceTime() * 0.5f;
  if (!std::isfinite(height) || !std::isfinite(half)) {
    App().GetLog().Warning("The bounce needs a finite height and time", this);
    return;
  }
  auto& tweens = engine::Tweens::Of(App());
  engine::Transform* t = &GetTransform();
  // Rise and fall on one timeline, so that the fall starts exactly when the rise ends and the bounce lasts
  // BounceTime, whatever the frame times: the next bounce then starts from where this one landed.
  auto landedFrom = std::make_shared<float>(0.0f);  // the height read again when the rise is over
  engine::Sequence& bounce = tweens.NewSequence();
  bounce.Append(tweens.MoveY(*t, t->Position().y + height, half).SetEase(engine::Ease::OutQuad))
      .AppendCallback([t, landedFrom] { *landedFrom = t->Position().y; })
      .Append(tweens
                  .To(0.0f, 1.0f, half,
                      [t, landedFrom, height](float fallen) {
                        engine::Vec3 p = t->Position();
                        p.y = *landedFrom - height * fallen;
                        t->SetPosition(p);
                      })
                  .SetEase(engine::Ease::InQuad));
  bounce.SetLink(Owner());
}
