/*
 * Collects debug lines and spheres over a frame and turns the wire spheres into line segments on
 * request. Both draw paths drop input that is not finite and copy the current colour into the
 * stored entry, so a later colour change leaves earlier entries alone. Segments reads the lists
 * without changing them, so it has to run before the next BeginFrame empties them.
 */
#include "engine/debug/gizmos.h"

#include <cmath>

namespace engine {

Gizmos::Gizmos(Application& app) : app_(&app) { app.AddSystem(*this, SystemOrder::Render); }

Gizmos::~Gizmos() { app_->RemoveSystem(*this); }

void Gizmos::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) Clear();
}

void Gizmos::DrawLine(const Vec3& from, const Vec3& to) {
  if (!enabled_ || !IsFinite(from) || !IsFinite(to)) return;
  lines_.push_back({from, to, color});
}

void Gizmos::DrawSphere(const Vec3& center, float radius) { AddSphere(center, radius, false); }

void Gizmos::DrawWireSphere(const Vec3& center, float radius) { AddSphere(center, radius, true); }

void Gizmos::AddSphere(const Vec3& center, float radius, bool wire) {
  if (!enabled_ || !IsFinite(center) || !std::isfinite(radius) || !(radius > 0.0f)) return;
  spheres_.push_back({center, radius, color, wire});
}

void Gizmos::Clear() {
  lines_.clear();
  spheres_.clear();
}

std::vector<GizmoLine> Gizmos::Segments() const {
  std::vector<GizmoLine> out = lines_;
  // One step is 2π/32, about 0.196 radians, so the last segment of each circle ends at a full turn
  // and closes it, up to rounding.
  constexpr float kStep = 2.0f * 3.14159265358979f / kCircleSegments;
  for (const GizmoSphere& s : spheres_) {
    if (!s.wire) continue;
    // Around z (the circle a front camera sees as the outline), then around y and x.
    for (int axis = 0; axis < 3; ++axis) {
      auto at = [&](int i) {
        const float c = std::cos(kStep * static_cast<float>(i)) * s.radius;
        const float n = std::sin(kStep * static_cast<float>(i)) * s.radius;
        const Vec3 offset = axis == 0 ? Vec3(c, n, 0.0f) : axis == 1 ? Vec3(c, 0.0f, n) : Vec3(0.0f, c, n);
        return s.center + offset;
      };
      for (int i = 0; i < kCircleSegments; ++i) out.push_back({at(i), at(i + 1), s.color});
    }
  }
  return out;
}

}  // namespace engine
