/*
 * Draws one upward line per listed world point, without applying this object's own transform.
 */
#include "kit/debug/orv_line_drawer_on_positions_gizmos.h"

void OrvLineDrawerOnPositionsGizmos::OnGizmos() {
  if (positions.empty()) return;
  engine::Gizmos& layer = Layer();
  layer.color = color;
  for (const engine::Vec3& p : positions) layer.DrawLine(p, p + engine::Vec3(0.0f, kLength, 0.0f));
}
