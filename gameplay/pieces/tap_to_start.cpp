/*
 * The load event arms the component, and the first touch that begins afterwards publishes OnStart
 * and disarms it.
 */
#include "gameplay/pieces/tap_to_start.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/input/input.h"
#include "level/events/ohc_level_events.h"

void TapToStart::Awake() {
  disposables_.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnLoad>().Subscribe([this](const OhcLevelEvents::OnLoad&) {
    waiting_ = true;  // only a touch that begins from now on starts the level
  }));
}

void TapToStart::Update() {
  const auto& touches = engine::Input::Of(App()).Touches();
  if (!waiting_) return;
  for (const engine::Touch& t : touches) {
    if (t.phase != engine::TouchPhase::Began) continue;
    // Cleared before publishing, so if a handler of OnStart causes a new load, the flag set by
    // that load is not overwritten.
    waiting_ = false;
    OrvMessageBus::Publish(OhcLevelEvents::OnStart());
    return;
  }
}
