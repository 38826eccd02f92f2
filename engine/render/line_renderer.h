#pragma once
// A line through a list of world points, drawn as a flat band of `width` world units that
// faces the camera, in one colour (no light). Fewer than two points draw nothing.
//
//   {"type": "LineRenderer", "points": [[0, 0, 0], [1, 2, 0]], "width": 0.1, "color": "#3D5AFE"}

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;
  float width = 0.1f;
  Color color = Color::White();

  template <class B>
  static void Reflect(B& t) {
    t.Field("points", &LineRenderer::points).Field("width", &LineRenderer::width).Field("color", &LineRenderer::color);
  }

  int PositionCount() const { return static_cast<int>(points.size()); }
  // New points start at the origin; a negative count counts as 0.
  void SetPositionCount(int count) { points.resize(count > 0 ? static_cast<size_t>(count) : 0u, Vec3(0.0f)); }
  // Out-of-range indices are ignored (reads give the origin).
  void SetPosition(int index, const Vec3& p) {
    if (index >= 0 && index < PositionCount()) points[static_cast<size_t>(index)] = p;
  }
  Vec3 GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? points[static_cast<size_t>(index)] : Vec3(0.0f);
  }
};

}  // namespace engine
