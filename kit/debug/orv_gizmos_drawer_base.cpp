/*
 * Sends the two editor hooks to OnGizmos under opposite tests of the selection setting, so a
 * drawer that gets both calls draws once.
 */
#include "kit/debug/orv_gizmos_drawer_base.h"

#include "engine/core/application.h"

bool OrvGizmosDrawerBase::IsEditor(engine::Application& app) {
  const engine::Gizmos* layer = engine::Gizmos::Find(app);
  return layer && layer->Enabled();
}

void OrvGizmosDrawerBase::OnDrawGizmos() {
  if (IsEditor(App()) && IsDrawGizmos() && !IsDrawGizmosWhenSelected()) OnGizmos();
}

void OrvGizmosDrawerBase::OnDrawGizmosSelected() {
  if (IsEditor(App()) && IsDrawGizmos() && IsDrawGizmosWhenSelected()) OnGizmos();
}
