#include "kit/effects/orv_continuous_canvas_group_fade_in_out_effect.h"

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

void OrvContinuousCanvasGroupFadeInOutEffect::OnEnable() { StartEffect(); }

void OrvContinuousCanvasGroupFadeInOutEffect::OnDisable() {
  // The completion asks for a restart, which a tween that is being killed does not take.
  fadeSequence.Kill(true);
  fadeSequence.Reset();
}

engine::UiGroup* OrvContinuousCanvasGroupFadeInOutEffect::CanvasGroup() {
  if (!canvasGroup) canvasGroup = Owner().GetComponent<engine::UiGroup>();
  return canvasGroup.Get();
}

void OrvContinuousCanvasGroupFadeInOutEffect::StartEffect() {
  fadeSequence.Kill(true);
  fadeSequence.Reset();
  engine::UiGroup* group = CanvasGroup();
  if (!group) {
    App().GetLog().Warning("The fade effect has no UI group to fade", this);
    return;
  }
  auto& tweens = engine::Tweens::Of(App());
  engine::Sequence& seq = tweens.NewSequence();
  seq.Append(tweens.Fade(*group, 0.0f, fadeInDuration)).Append(tweens.Fade(*group, 1.0f, fadeOutDuration));
  seq.OnComplete([this] { RestartEffect(); });
  seq.SetUnscaledTime().SetLink(*this);  // a destroyed effect's fade stops without calling back
  fadeSequence = seq.Handle();
}

void OrvContinuousCanvasGroupFadeInOutEffect::RestartEffect() {
  engine::Tween* seq = fadeSequence.Get();
  if (!seq) return;
  seq->Complete();  // nothing when it is at its end already (inside its own completion)
  seq->Restart();
}

void OrvContinuousCanvasGroupFadeInOutEffect::StopEffect() {
  if (engine::Tween* seq = fadeSequence.Get()) seq->Pause();
}
