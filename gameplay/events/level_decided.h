#pragma once
// Many pieces stop once the level is won or lost; this subscribes one handler to both outcomes.

#include <functional>

#include "core/bus/orv_message_bus.h"
#include "engine/reactive/subscription.h"
#include "level/events/ohc_level_events.h"

// Calls `handler` on every OnSuccess and OnFail; both subscriptions go into `bag`.
inline void OnLevelDecided(engine::SubscriptionBag& bag, const std::function<void()>& handler) {
  bag.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnSuccess>().Subscribe(
      [handler](const OhcLevelEvents::OnSuccess&) { handler(); }));
  bag.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnFail>().Subscribe(
      [handler](const OhcLevelEvents::OnFail&) { handler(); }));
}
