/*
 * Turns one finger's stroke into a ramp. Update claims a finger when it touches down and passes
 * its movement to BeginStroke, ExtendStroke and EndStroke, which share stroke_. EndStroke feeds
 * the generator, and the mesh comes back through the OnMeshGenerated event to BuildRamp, so meshes
 * the generator makes for other callers become ramps too. While finger_ is not -1, stroke_ holds
 * at least one point, which ExtendStroke relies on.
 */
#include "examples/draw_ramp/ramp_drawer.h"

#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_system.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// The generator builds its strips between depths 0.75 and 1; moved by this, they straddle the
// table plane, where the balls roll.
constexpr float kRampOffsetZ = -(OrvMeshGenerator::kBackDepth + OrvMeshGenerator::kFrontDepthMax) * 0.5f;
// The stroke is drawn just in front of the table plane, so that the ramps never hide it.
constexpr float kStrokeZ = -0.2f;

}  // namespace

void RampDrawer::Start() {
  // Without a generator the component still runs: strokes are shown as lines but leave nothing
  // behind.
  if (!generator) generator = Owner().GetComponent<OrvMeshGenerator>();
  if (!generator) {
    App().GetLog().Warning("The ramp drawer has no mesh generator: strokes make no ramps", this);
  } else {
    subscriptions_ += generator->OnMeshGenerated.Add(
        [this](const std::shared_ptr<OrvMeshGeneratorMeshData>& data) { BuildRamp(*data); });
  }
  engine::SceneObject& stroke = App().CreateObject("Stroke");
  stroke.GetTransform().SetParent(&GetTransform(), false);
  auto& line = stroke.AddComponent<engine::LineRenderer>();
  line.width = lineWidth;
  line.color = lineColor;
  line_ = &line;
}

// The generator's callback captures this, so it has to be detached before the component goes, or a
// later mesh would call into a dead object.
void RampDrawer::OnDestroy() { subscriptions_.Dispose(); }

bool RampDrawer::ScreenToTable(Vec2 screen, Vec3& world) const {
  const engine::Camera* camera = engine::Camera::Main(App());
  if (!camera) return false;
  const engine::Ray ray = camera->ScreenPointToRay(screen);
  if (std::fabs(ray.direction.z) < 1e-6f) return false;
  // Solves origin.z + distance * direction.z = 0: a camera at z = -10 with direction.z = 0.8 gives
  // 12.5. A negative result means the plane lies behind the camera, and the negated test below
  // also turns away NaN.
  const float distance = -ray.origin.z / ray.direction.z;
  if (!(distance > 0.0f) || !std::isfinite(distance)) return false;
  world = ray.GetPoint(distance);
  world.z = 0.0f;
  return true;
}

void RampDrawer::Update() {
  const auto& input = engine::Input::Of(App());
  for (const engine::Touch& touch : input.Touches()) {
    // With no stroke under way, only a new touch can start one. Once finger_ is set, other fingers
    // are ignored, including those later in this same loop.
    if (finger_ < 0) {
      if (touch.phase != engine::TouchPhase::Began) continue;
      if (engine::UiSystem::Of(App()).HitTest(touch.position)) continue;  // a button's touch
      Vec3 at;
      if (!ScreenToTable(touch.position, at)) continue;
      finger_ = touch.fingerId;
      BeginStroke(at);
      continue;
    }
    if (touch.fingerId != finger_) continue;
    // A cancelled touch throws its points away, whereas an ended one hands them to the generator.
    if (touch.phase == engine::TouchPhase::Canceled) {
      finger_ = -1;
      stroke_.clear();
      ShowStroke(nullptr);
      continue;
    }
    Vec3 at;
    const bool seen = ScreenToTable(touch.position, at);
    // A position off the table adds no point, but Ended must still close the stroke; otherwise
    // finger_ would stay taken and no later touch could draw.
    if (seen) ExtendStroke(at, touch.phase == engine::TouchPhase::Ended);
    if (touch.phase == engine::TouchPhase::Ended) EndStroke();
  }
}

void RampDrawer::BeginStroke(Vec3 at) {
  stroke_.assign(1, Vec2(at));
  ShowStroke(&at);
}

void RampDrawer::ExtendStroke(Vec3 at, bool last) {
  const Vec2 p(at);
  const float spacing = std::isfinite(pointSpacing) && pointSpacing > 0.0f ? pointSpacing : 0.3f;
  // With a spacing of 0.3, a finger 0.2 from the last kept point adds nothing while it moves, but
  // as the final position it is kept, since 0.2 is more than 0.075.
  const float gap = glm::length(p - stroke_.back());
  // The finger's last position ends the stroke unless it is right on the last point kept.
  if (gap >= spacing || (last && gap > spacing * 0.25f)) stroke_.push_back(p);
  ShowStroke(&at);
}

void RampDrawer::EndStroke() {
  finger_ = -1;
  std::vector<Vec2> points = std::move(stroke_);
  // A moved-from vector has unspecified contents, so it is cleared before ShowStroke reads it.
  stroke_.clear();
  ShowStroke(nullptr);
  if (points.size() < 2 || !generator) return;  // a tap draws nothing
  generator->Generate(points);
}

// Rebuilds the line from the kept points and adds the finger's current position as the tip, so
// that the line reaches the finger between two kept points. The tip is not stored in stroke_. When
// stroke_ is empty the line ends up empty, which is how a finished stroke disappears.
void RampDrawer::ShowStroke(const Vec3* tip) {
  engine::LineRenderer* line = line_.Get();
  if (!line) return;
  line->points.clear();
  for (const Vec2& p : stroke_) line->points.emplace_back(p.x, p.y, kStrokeZ);
  if (tip && !stroke_.empty() && Vec2(*tip) != stroke_.back()) line->points.emplace_back(tip->x, tip->y, kStrokeZ);
}

void RampDrawer::BuildRamp(const OrvMeshGeneratorMeshData& data) {
  engine::SceneObject& ramp = App().CreateObject("Ramp" + std::to_string(++made_));
  // With the depths of 0.75 and 1 the offset is -0.875, so the strip spans z from -0.125 to 0.125
  // and the stroke at -0.2 stays in front of it.
  ramp.GetTransform().SetPosition({0.0f, 0.0f, kRampOffsetZ});
  auto& renderer = ramp.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(data.Mesh);
  renderer.color = rampColor;
  auto& collider = ramp.AddComponent<engine::MeshCollider>();
  engine::PhysicsMaterial material;
  material.friction = rampFriction;
  collider.SetMaterial(material);
  collider.SetMesh(*data.Mesh);
  ramps_.emplace_back(&ramp);
}

// Ramps destroyed elsewhere have null references and are skipped. The list is emptied at once, so
// Ramps returns nothing right after this call even if the objects last until the frame ends.
void RampDrawer::Clear() {
  for (const auto& ramp : ramps_)
    if (engine::SceneObject* r = ramp.Get()) r->Destroy();
  ramps_.clear();
}

std::vector<engine::SceneObject*> RampDrawer::Ramps() const {
  std::vector<engine::SceneObject*> out;
  for (const auto& ramp : ramps_)
    if (engine::SceneObject* r = ramp.Get(); r && !r->IsDestroyRequested()) out.push_back(r);
  return out;
}
