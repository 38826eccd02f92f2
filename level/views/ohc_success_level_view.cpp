/*
 * Answers a level success with effects and a delayed show, then turns the button clicks into bus
 * events.
 */
#include "level/views/ohc_success_level_view.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "kit/effects/orv_effects_player.h"

void OhcSuccessLevelView::RegisterEventHandlers() {
  OhcEndLevelViewBase::RegisterEventHandlers();
  Disposables().Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnSuccess>().Subscribe(
      [this](const OhcLevelEvents::OnSuccess& e) { HandleOnSuccessLevelEvent(e); }));
}

void OhcSuccessLevelView::HandleOnSuccessLevelEvent(const OhcLevelEvents::OnSuccess& ev) {
  // The effects are optional: with no player found, the screen still shows. They begin at once,
  // ahead of the delay.
  if (OrvEffectsPlayer* effects = App().FindObjectOfType<OrvEffectsPlayer>()) {
    if (ev.EffectsPlayerPosition)
      effects->PlayAt(*ev.EffectsPlayerPosition);
    else
      effects->Play();
  }
  ShowWithDelay(ev.ShowViewDelaySeconds);
}

void OhcSuccessLevelView::HandleOnNextButtonClick() {
  // Hide only begins the fade, so the event goes out while the screen is still fading.
  Hide();
  OrvMessageBus::Publish(OhcLevelEvents::OnLoadNext());
}

void OhcSuccessLevelView::HandleOnRestartButtonClick() {
  Hide();
  OrvMessageBus::Publish(OhcLevelEvents::OnRestart());
}
