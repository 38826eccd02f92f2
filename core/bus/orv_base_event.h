#pragma once
// The base of every event sent over the message bus, and the foundation library's own events.
//
// An event is a plain object made by its publisher and shared with every handler of the
// publication. Each event class names itself in kEventName (what the trace writes) and may
// add its own fields to the trace with WriteTraceFields.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "engine/math/math.h"

class OrvBaseEvent {
 public:
  static constexpr std::string_view kEventName = "OrvBaseEvent";
  virtual ~OrvBaseEvent() = default;
  virtual void WriteTraceFields(nlohmann::ordered_json& out) const {}
};

class OrvGameIsStartedEvent : public OrvBaseEvent {
 public:
  static constexpr std::string_view kEventName = "OrvGameIsStartedEvent";
};

class OrvTimeIsUpEvent : public OrvBaseEvent {
 public:
  static constexpr std::string_view kEventName = "OrvTimeIsUpEvent";
};

class OrvScenarioEvent : public OrvBaseEvent {
 public:
  int NextScene = 0;
  void WriteTraceFields(nlohmann::ordered_json& out) const override;

 protected:
  OrvScenarioEvent() = default;  // abstract: only its two kinds are published
};

class OrvScenarioFailedEvent : public OrvScenarioEvent {
 public:
  static constexpr std::string_view kEventName = "OrvScenarioFailedEvent";
};

class OrvScenarioSucceededEvent : public OrvScenarioEvent {
 public:
  static constexpr std::string_view kEventName = "OrvScenarioSucceededEvent";
  std::optional<engine::Vec3> Position;
  void WriteTraceFields(nlohmann::ordered_json& out) const override;
};
