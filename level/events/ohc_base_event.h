#pragma once
// The base of the level template's and the game's events.

#include "core/bus/orv_base_event.h"

class OhcBaseEvent : public OrvBaseEvent {
 public:
  static constexpr std::string_view kEventName = "OhcBaseEvent";
};
