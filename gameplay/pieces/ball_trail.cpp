/*
 * Appends the object's position to the point list owned by the drawer beside it, then trims the
 * oldest points from the front.
 */
#include "gameplay/pieces/ball_trail.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "kit/debug/orv_last_positions_line_gizmos_drawer.h"

void BallTrail::LateUpdate() {
  if (!OrvGizmosDrawerBase::IsEditor(App())) return;
  auto* drawer = Owner().GetComponent<OrvLastPositionsLineGizmosDrawer>();
  if (!drawer) return;
  std::vector<engine::Vec3>& points = drawer->LastPositions();
  const engine::Vec3 p = GetTransform().Position();
  if (!engine::IsFinite(p)) return;
  const float step = std::max(minimumStep, 0.0f);
  if (points.empty() || glm::length(p - points.back()) >= step) points.push_back(p);
  // A negative limit counts as 0 and empties the list; with a limit of 60, a 61st point pushes out
  // the first.
  const size_t keep = static_cast<size_t>(std::max(maxPositions, 0));
  if (points.size() > keep) points.erase(points.begin(), points.end() - static_cast<std::ptrdiff_t>(keep));
}
