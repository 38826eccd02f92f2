#pragma once
// The game's own events: balls, stones and counters hold no references to one another and
// talk through these.

#include "level/events/ohc_base_event.h"

// A ball was made by duplication (published once the copy is active).
class OnBallCreated : public OhcBaseEvent {
 public:
  static constexpr std::string_view kEventName = "OnBallCreated";
};

// A ball was destroyed while the level was still running.
class OnBallDestroyed : public OhcBaseEvent {
 public:
  static constexpr std::string_view kEventName = "OnBallDestroyed";
};

// A ball was taken out of play; counters count it as one ball fewer. Nothing publishes it yet.
class OnBallCaptured : public OhcBaseEvent {
 public:
  static constexpr std::string_view kEventName = "OnBallCaptured";
};

// A destructible stone broke.
class OnDestructibleStoneDestroyed : public OhcBaseEvent {
 public:
  static constexpr std::string_view kEventName = "OnDestructibleStoneDestroyed";
};

// Declared for games built on this one; nothing publishes or hears it.
class OnDroppedEgg : public OhcBaseEvent {
 public:
  static constexpr std::string_view kEventName = "OnDroppedEgg";
};

// A plain declaration kept beside the events; nothing makes or uses it.
class DestructibleStoneDestroyed {};
