#pragma once
// Draws a trail through recorded positions: a line from each point of LastPositions to the
// next, in list order (n points, n - 1 lines; fewer than two points: nothing). The drawer
// records nothing itself; another component fills LastPositions (the game's BallTrail does
// while the developer overlay is on).
//
//   {"type": "OrvLastPositionsLineGizmosDrawer", "color": "#00FFFF"}

#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "kit/debug/orv_gizmos_drawer_base.h"

class OrvLastPositionsLineGizmosDrawer : public OrvGizmosDrawerBase {
 public:
  // World points, oldest first; not a setting.
  std::vector<engine::Vec3>& LastPositions() { return LastPositions_; }
  const std::vector<engine::Vec3>& LastPositions() const { return LastPositions_; }

  void OnGizmos() override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvGizmosDrawerBase>().Field("color", &OrvLastPositionsLineGizmosDrawer::_color);
  }

 protected:
  engine::Color _color{0.0f, 0.0f, 1.0f, 1.0f};
  std::vector<engine::Vec3> LastPositions_;
};
