/*
 * Writes the scenario events' own fields into the trace JSON, the succeeded event extending what
 * its base writes.
 */
#include "core/bus/orv_base_event.h"

#include <nlohmann/json.hpp>

void OrvScenarioEvent::WriteTraceFields(nlohmann::ordered_json& out) const { out["NextScene"] = NextScene; }

void OrvScenarioSucceededEvent::WriteTraceFields(nlohmann::ordered_json& out) const {
  OrvScenarioEvent::WriteTraceFields(out);
  if (Position) out["Position"] = {Position->x, Position->y, Position->z};
}
