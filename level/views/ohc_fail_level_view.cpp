/*
 * Ties the fail event to the delayed show, and both buttons to events on the bus.
 */
#include "level/views/ohc_fail_level_view.h"

#include "core/bus/orv_message_bus.h"

void OhcFailLevelView::RegisterEventHandlers() {
  // The base call attaches the buttons; the subscription added next sits in the shared bag, so the
  // base's unregistering releases it too.
  OhcEndLevelViewBase::RegisterEventHandlers();
  Disposables().Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnFail>().Subscribe(
      [this](const OhcLevelEvents::OnFail& e) { HandleOnFailLevelEvent(e); }));
}

void OhcFailLevelView::HandleOnFailLevelEvent(const OhcLevelEvents::OnFail& ev) {
  ShowWithDelay(ev.ShowViewDelaySeconds);
}

void OhcFailLevelView::HandleOnNextButtonClick() {
  Hide();
  OrvMessageBus::Publish(OhcLevelEvents::OnLoadNext());
}

void OhcFailLevelView::HandleOnRestartButtonClick() {
  Hide();
  OrvMessageBus::Publish(OhcLevelEvents::OnRestart());
}
