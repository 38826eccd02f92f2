#pragma once
// The gizmo layer of one application: lines and spheres for a developer to see invisible
// things (trigger centres, radii, trails), drawn over the 3D scene and under the UI, in one
// colour each, without light. It is immediate: what is drawn holds for the frame it is drawn
// in; the list is emptied at the start of every frame.
//
//   if (Gizmos* g = Gizmos::Find(app); g && g->Enabled()) {
//     g->color = Color(1, 0, 0, 1);
//     g->DrawLine(a, b);
//     g->DrawWireSphere(centre, 0.5f);
//   }
//
// Drawing happens only while the layer is enabled (a developer turned it on); otherwise the
// calls are ignored. A run that never asks for the layer (Find gives null) pays nothing for it:
// the renderer leaves it out of its pass and of its still-frame check.

#include <vector>

#include "engine/core/application.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

struct GizmoLine {
  Vec3 from{0.0f}, to{0.0f};
  Color color;
};

struct GizmoSphere {
  Vec3 center{0.0f};
  float radius = 0.0f;
  Color color;
  bool wire = false;
};

class Gizmos final : public EngineSystem {
 public:
  // Segments around one circle of a wire sphere.
  static constexpr int kCircleSegments = 32;

  explicit Gizmos(Application& app);
  ~Gizmos() override;
  Gizmos(const Gizmos&) = delete;
  Gizmos& operator=(const Gizmos&) = delete;

  // The layer of `app`, made (and added to the frame) on first use.
  static Gizmos& Of(Application& app) { return app.State<Gizmos>(); }
  // The layer of `app` if something made it, else null (makes nothing).
  static Gizmos* Find(Application& app) { return app.HasState<Gizmos>() ? &Of(app) : nullptr; }

  bool Enabled() const { return enabled_; }
  // Turning the layer off also empties it.
  void SetEnabled(bool on);

  // The colour of what is drawn next.
  Color color = Color::White();

  // Ignored while disabled, and for points that are not finite.
  void DrawLine(const Vec3& from, const Vec3& to);
  // A sphere of `radius` around `center`: solid, or three circles around its axes (wire).
  // A radius of 0 or less (or not finite) draws nothing.
  void DrawSphere(const Vec3& center, float radius);
  void DrawWireSphere(const Vec3& center, float radius);

  void Clear();
  bool Empty() const { return lines_.empty() && spheres_.empty(); }
  const std::vector<GizmoLine>& Lines() const { return lines_; }
  const std::vector<GizmoSphere>& Spheres() const { return spheres_; }

  // Every line to draw: the lines, then the circles of the wire spheres as segments.
  std::vector<GizmoLine> Segments() const;

  void BeginFrame() override { Clear(); }

 private:
  void AddSphere(const Vec3& center, float radius, bool wire);

  Application* app_;
  bool enabled_ = false;
  std::vector<GizmoLine> lines_;
  std::vector<GizmoSphere> spheres_;
};

}  // namespace engine
