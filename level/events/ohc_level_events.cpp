/*
 * Writes event payloads into ordered JSON for tracing; each override adds its own fields first and
 * then calls the base for the shared delay.
 */
#include "level/events/ohc_level_events.h"

#include <nlohmann/json.hpp>

void OhcLevelEventBase::WriteTraceFields(nlohmann::ordered_json& out) const {
  // With no delay set the key is left out, which keeps it distinct from a delay of 0.
  if (ShowViewDelaySeconds) out["ShowViewDelaySeconds"] = ShowViewDelaySeconds->TotalSeconds();
}

namespace OhcLevelEvents {

void OnLoad::WriteTraceFields(nlohmann::ordered_json& out) const {
  out["LevelScene"] = LevelScene.ToTrace();
  OhcLevelEventBase::WriteTraceFields(out);
}

void OnUnLoad::WriteTraceFields(nlohmann::ordered_json& out) const {
  out["LevelScene"] = LevelScene.ToTrace();
  OhcLevelEventBase::WriteTraceFields(out);
}

void OnSuccess::WriteTraceFields(nlohmann::ordered_json& out) const {
  // A position of (1, 2, 3) becomes the array [1, 2, 3].
  if (EffectsPlayerPosition)
    out["EffectsPlayerPosition"] = {EffectsPlayerPosition->x, EffectsPlayerPosition->y, EffectsPlayerPosition->z};
  OhcLevelEventBase::WriteTraceFields(out);
}

}  // namespace OhcLevelEvents
