#pragma once
// Fades a UI group out and in again without end while enabled: alpha to 0 over fadeInDuration, then to 1
// over fadeOutDuration, on real time (it goes on while the game's time scale is 0).
//
//   {"type": "UiGroup"},
//   {"type": "OrvContinuousCanvasGroupFadeInOutEffect", "fadeInDuration": 0.5, "fadeOutDuration": 0.5}
//
// The group is canvasGroup, else the one on the same object (looked up, never added; without one a warning is
// logged and nothing fades). Disabling brings the fade to its end at once (alpha 1 for a group that started
// fully visible) and forgets it; RestartEffect and StopEffect then do nothing until the next StartEffect.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_group.h"

class OrvContinuousCanvasGroupFadeInOutEffect : public engine::Component {
 public:
  OrvContinuousCanvasGroupFadeInOutEffect() { SetUsesFrameHooks(false); }

  void OnEnable() override;
  void OnDisable() override;

  // Ends any running fade (with its completion) and plays a new one from the group's current alpha.
  virtual void StartEffect();
  // Brings the running fade to its end at once and plays it again from its beginning.
  virtual void RestartEffect();
  // Holds the fade where it is (the alpha stays).
  virtual void StopEffect();

  // Points the effect at a group (code-made effects; scenes set canvasGroup). Takes effect at the next start.
  void SetCanvasGroup(engine::UiGroup* group) { canvasGroup = group; }
  // The running fade, if any.
  engine::Tween* FadeSequence() const { return fadeSequence.Get(); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("fadeInDuration", &OrvContinuousCanvasGroupFadeInOutEffect::fadeInDuration)
        .Field("fadeOutDuration", &OrvContinuousCanvasGroupFadeInOutEffect::fadeOutDuration)
        .Field("canvasGroup", &OrvContinuousCanvasGroupFadeInOutEffect::canvasGroup)
        .Operation("StartEffect", &OrvContinuousCanvasGroupFadeInOutEffect::StartEffect)
        .Operation("RestartEffect", &OrvContinuousCanvasGroupFadeInOutEffect::RestartEffect)
        .Operation("StopEffect", &OrvContinuousCanvasGroupFadeInOutEffect::StopEffect);
  }

 protected:
  // canvasGroup, else the group on this object (remembered); null when there is none.
  virtual engine::UiGroup* CanvasGroup();

  float fadeInDuration = 0.5f;
  float fadeOutDuration = 0.5f;
  engine::Ref<engine::UiGroup> canvasGroup;
  engine::TweenHandle fadeSequence;
};
