#pragma once
// Draws a vertical marker on each of a list of world points: a line from the point 1000 units
// up. No points: nothing.
//
//   {"type": "OrvLineDrawerOnPositionsGizmos", "positions": [[-2, 0, 0], [2, 0, 0]]}

#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "kit/debug/orv_gizmos_drawer_base.h"

class OrvLineDrawerOnPositionsGizmos : public OrvGizmosDrawerBase {
 public:
  static constexpr float kLength = 1000.0f;

  engine::Color color{1.0f, 0.0f, 0.0f, 1.0f};
  std::vector<engine::Vec3> positions;

  void OnGizmos() override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvGizmosDrawerBase>()
        .Field("color", &OrvLineDrawerOnPositionsGizmos::color)
        .Field("positions", &OrvLineDrawerOnPositionsGizmos::positions);
  }
};
