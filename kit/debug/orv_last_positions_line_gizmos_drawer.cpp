/*
 * Joins neighbouring recorded points into an open trail: three points give two lines, the ends
 * unjoined.
 */
#include "kit/debug/orv_last_positions_line_gizmos_drawer.h"

void OrvLastPositionsLineGizmosDrawer::OnGizmos() {
  if (LastPositions_.size() < 2) return;
  engine::Gizmos& layer = Layer();
  layer.color = _color;
  for (size_t i = 0; i + 1 < LastPositions_.size(); ++i) layer.DrawLine(LastPositions_[i], LastPositions_[i + 1]);
}
