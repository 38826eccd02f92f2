/*
 * Defines the events that level code publishes and subscribes to by type. They share an optional
 * delay through a common base, and those with more to carry add fields and extend the trace
 * output. Some report what happened, while OnLoadNext and OnRestart are requests that the level
 * end listener passes to the load service.
 */
#pragma once
// The level events: the vocabulary of a level's road from load to unload.

#include <optional>

#include "engine/math/math.h"
#include "engine/platform/date_time.h"
#include "level/events/ohc_base_event.h"
#include "level/ohc_level_scene.h"

class OhcLevelEventBase : public OhcBaseEvent {
 public:
  // When present, replaces the end screens' own delay before they show.
  std::optional<engine::TimeSpan> ShowViewDelaySeconds;

  void WriteTraceFields(nlohmann::ordered_json& out) const override;

 protected:
  // Protected, so just derived events can be created.
  OhcLevelEventBase() = default;
};

namespace OhcLevelEvents {

// A level scene has loaded.
class OnLoad : public OhcLevelEventBase {
 public:
  // Hides the inherited name; an event without its own constant would be found under
  // "OhcBaseEvent".
  static constexpr std::string_view kEventName = "OhcLevelEvents.OnLoad";
  // An event made this way carries a default scene, whose BuildIndex is 0.
  OnLoad() = default;
  explicit OnLoad(OhcLevelScene scene) : LevelScene(std::move(scene)) {}
  OhcLevelScene LevelScene;
  void WriteTraceFields(nlohmann::ordered_json& out) const override;
};

// A level scene has unloaded.
class OnUnLoad : public OhcLevelEventBase {
 public:
  static constexpr std::string_view kEventName = "OhcLevelEvents.OnUnLoad";
  OnUnLoad() = default;
  explicit OnUnLoad(OhcLevelScene scene) : LevelScene(std::move(scene)) {}
  OhcLevelScene LevelScene;
  void WriteTraceFields(nlohmann::ordered_json& out) const override;
};

class OnStart : public OhcLevelEventBase {
 public:
  static constexpr std::string_view kEventName = "OhcLevelEvents.OnStart";
};

class OnSuccess : public OhcLevelEventBase {
 public:
  static constexpr std::string_view kEventName = "OhcLevelEvents.OnSuccess";
  // Empty when the publisher gives no position, and then absent from the trace.
  std::optional<engine::Vec3> EffectsPlayerPosition;
  void WriteTraceFields(nlohmann::ordered_json& out) const override;
};

class OnFail : public OhcLevelEventBase {
 public:
  static constexpr std::string_view kEventName = "OhcLevelEvents.OnFail";
};

// Published by OhcLevelEndEventsListener in answer to either OnSuccess or OnFail, so a subscriber
// that needs the outcome must listen to those instead.
class OnEnd : public OhcLevelEventBase {
 public:
  static constexpr std::string_view kEventName = "OhcLevelEvents.OnEnd";
};

class OnLoadNext : public OhcLevelEventBase {
 public:
  static constexpr std::string_view kEventName = "OhcLevelEvents.OnLoadNext";
};

class OnRestart : public OhcLevelEventBase {
 public:
  static constexpr std::string_view kEventName = "OhcLevelEvents.OnRestart";
};

}  // namespace OhcLevelEvents
