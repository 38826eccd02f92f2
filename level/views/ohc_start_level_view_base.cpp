/*
 * Runs the start screen off the bus: a load event shows it, and StartLevel hides it and announces
 * the start.
 */
#include "level/views/ohc_start_level_view_base.h"

#include "core/bus/orv_message_bus.h"

void OhcStartLevelViewBase::Show() {
  if (!IsAutoSkipEnabled()) OhcBaseView::Show();
}

void OhcStartLevelViewBase::Start() {
  RegisterEventHandlers();
  // Comes after registering, so a load event that follows from this start finds the subscription
  // in place.
  if (IsAutoSkipEnabled()) StartLevel();
}

void OhcStartLevelViewBase::OnDestroy() { UnRegisterEventHandlers(); }

void OhcStartLevelViewBase::StartLevel() {
  Hide();
  OrvMessageBus::Publish(OhcLevelEvents::OnStart());
}

void OhcStartLevelViewBase::RegisterEventHandlers() {
  Disposables().Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnLoad>().Subscribe(
      [this](const OhcLevelEvents::OnLoad& e) { HandleOnLoadLevelEvent(e); }));
}

void OhcStartLevelViewBase::UnRegisterEventHandlers() { Disposables().Clear(); }

void OhcStartLevelViewBase::HandleOnLoadLevelEvent(const OhcLevelEvents::OnLoad&) { Show(); }
