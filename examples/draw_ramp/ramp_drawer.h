#pragma once
// Draw a ramp with a finger (or the mouse): the stroke shows as a line while the finger is down;
// on release its points, thinned to one every `pointSpacing` world units, go to the mesh
// generator, and each generated mesh becomes a ramp: a new object with a MeshRenderer and a
// MeshCollider, set so that the strip lies across the table plane (z = 0).
//
//   {"type": "RampDrawer", "generator": {"ref": "drawer", "component": "OrvMeshGenerator"},
//    "rampColor": "#3D5AFE", "lineColor": "#3D5AFE99"}
//
// Screen points become world points where the main camera's ray through them meets z = 0. A
// touch that begins on the UI (a button) draws nothing. Clear removes every ramp drawn so far.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/reactive/subscription.h"
#include "kit/mesh/orv_mesh_generator.h"

namespace engine {
class LineRenderer;
}

class RampDrawer : public engine::Component {
 public:
  // The generator to feed; the one on this object when not set.
  engine::Ref<OrvMeshGenerator> generator;
  float pointSpacing = 0.3f;  // world units between the points handed to the generator
  float lineWidth = 0.12f;
  engine::Color lineColor{0.24f, 0.35f, 1.0f, 0.6f};
  engine::Color rampColor{0.24f, 0.35f, 1.0f, 1.0f};
  float rampFriction = 0.3f;

  template <class B>
  static void Reflect(B& t) {
    t.Field("generator", &RampDrawer::generator)
        .Field("pointSpacing", &RampDrawer::pointSpacing)
        .Field("lineWidth", &RampDrawer::lineWidth)
        .Field("lineColor", &RampDrawer::lineColor)
        .Field("rampColor", &RampDrawer::rampColor)
        .Field("rampFriction", &RampDrawer::rampFriction)
        .Operation("Clear", &RampDrawer::Clear);
  }

  // Removes every ramp drawn so far (at the end of the frame).
  void Clear();
  // The ramps that are there now, oldest first.
  std::vector<engine::SceneObject*> Ramps() const;
  // The world point (z = 0) under a screen point, if the main camera sees that plane there.
  bool ScreenToTable(engine::Vec2 screen, engine::Vec3& world) const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BeginStroke(engine::Vec3 at);
  void ExtendStroke(engine::Vec3 at, bool last);
  void EndStroke();
  void ShowStroke(const engine::Vec3* tip);
  void BuildRamp(const OrvMeshGeneratorMeshData& data);

  engine::SubscriptionBag subscriptions_;
  engine::Ref<engine::LineRenderer> line_;
  std::vector<engine::Ref<engine::SceneObject>> ramps_;
  std::vector<engine::Vec2> stroke_;  // thinned points of the stroke being drawn
  int finger_ = -1;                   // the finger drawing, or -1
  int made_ = 0;
};
