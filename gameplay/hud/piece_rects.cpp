/*
 * Projects the table's meshes to screen rectangles and answers small questions about them.
 * ScreenBounds does the main work: it boxes a mesh in its own space, then projects either the
 * sphere it can turn through or a row of slices. PieceScreenRects and FlipperLine filter the
 * scene's objects and build on those rectangles. Nothing is cached, so each call rebuilds the
 * meshes it looks at and reflects the camera at that moment.
 */
#include "gameplay/hud/piece_rects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "gameplay/flippers/flipper.h"
#include "gameplay/obstacles/rotators.h"

namespace hud {

namespace {

// Whether something turns the object by itself (a spinner), or one of its parents.
bool Spins(const engine::SceneObject& object) {
  // The walk starts at the object itself and goes up to the root, since a turning parent carries
  // its children along.
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (t->Owner().GetComponent<ConstantRotationAroundY>() || t->Owner().GetComponent<Rotate>()) return true;
  return false;
}

// The screen rectangle around the sphere that holds the box lo..hi of shape space: all a shape
// can cover while it turns about its centre.
engine::UiRect ProjectSweep(const engine::Vec3& lo, const engine::Vec3& hi, const engine::Mat4& toWorld,
                            const engine::Camera& camera) {
  const engine::Vec3 centre(toWorld * engine::Vec4((lo + hi) * 0.5f, 1.0f));
  // The 0 in the fourth place drops the translation, leaving the half diagonal in world lengths.
  // An unscaled box of 2 by 2 by 1 has the half size (1, 1, 0.5) and so a radius of 1.5.
  const float radius = glm::length(engine::Vec3(toWorld * engine::Vec4((hi - lo) * 0.5f, 0.0f)));
  engine::Vec2 smin(std::numeric_limits<float>::max()), smax(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    // These are the corners of a cube around the sphere, so the rectangle is somewhat larger than
    // the sphere needs but does not cut into it.
    const engine::Vec3 corner((i & 1) ? radius : -radius, (i & 2) ? radius : -radius, (i & 4) ? radius : -radius);
    const engine::Vec3 s = camera.WorldToScreenPoint(centre + corner);
    // One corner that is not in front of the camera spoils the whole rectangle; the zero size
    // tells the caller so.
    if (s.z <= 0.0f) return {};
    smin = glm::min(smin, engine::Vec2(s));
    smax = glm::max(smax, engine::Vec2(s));
  }
  return {smin.x, smin.y, smax.x - smin.x, smax.y - smin.y};
}

// The screen rectangle of the box lo..hi of shape space; empty when a corner is behind the camera.
engine::UiRect ProjectBox(const engine::Vec3& lo, const engine::Vec3& hi, const engine::Mat4& toWorld,
                          const engine::Camera& camera) {
  engine::Vec2 smin(std::numeric_limits<float>::max()), smax(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the low or high side of each axis: i = 5 gives hi.x, lo.y, hi.z.
    const engine::Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const engine::Vec3 s = camera.WorldToScreenPoint(engine::Vec3(toWorld * engine::Vec4(corner, 1.0f)));
    if (s.z <= 0.0f) return {};
    smin = glm::min(smin, engine::Vec2(s));
    smax = glm::max(smax, engine::Vec2(s));
  }
  return {smin.x, smin.y, smax.x - smin.x, smax.y - smin.y};
}

}  // namespace

std::vector<engine::UiRect> ScreenBounds(const engine::MeshRenderer& renderer, const engine::Camera& camera) {
  const engine::MeshData mesh = renderer.BuildMesh();
  // Without vertices lo and hi would keep their extreme starting values and describe no box.
  if (mesh.positions.empty()) return {};
  engine::Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const engine::Vec3& p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const engine::Mat4 toWorld = renderer.MeshMatrix();
  if (Spins(renderer.Owner())) {
    const engine::UiRect r = ProjectSweep(lo, hi, toWorld, camera);
    if (r.width <= 0.0f && r.height <= 0.0f) return {};
    return {r};
  }
  // Lengths in the world, to cut a long shape across its length into pieces about as long as it
  // is thick: a tilted bar then covers a staircase along itself, not its whole bounding box.
  engine::Vec3 length;
  for (int a = 0; a < 3; ++a) {
    engine::Vec3 d(0.0f);
    d[a] = hi[a] - lo[a];
    // Measured after the transform, so scale counts: a side of 1 scaled by 4 has length 4.
    length[a] = glm::length(engine::Vec3(toWorld * engine::Vec4(d, 0.0f)));
  }
  int longest = 0;
  for (int a = 1; a < 3; ++a)
    if (length[a] > length[longest]) longest = a;
  float thickest = 0.0f;
  for (int a = 0; a < 3; ++a)
    if (a != longest) thickest = std::max(thickest, length[a]);
  // World lengths of 10, 2 and 1 give a thickness of 2 and 5 slices; a length of 10.5 rounds up to
  // 6. The cap of 16 limits the work for very thin shapes, and a shape with no thickness stays
  // whole, which avoids dividing by zero.
  const int pieces = thickest > 0.0f ? std::clamp(static_cast<int>(std::ceil(length[longest] / thickest)), 1, 16) : 1;
  std::vector<engine::UiRect> out;
  for (int k = 0; k < pieces; ++k) {
    engine::Vec3 a = lo, b = hi;
    // Neighbouring slices share a face, leaving no gap: from 0 to 10 in 5 slices, k = 1 covers 2
    // to 4.
    a[longest] = lo[longest] + (hi[longest] - lo[longest]) * static_cast<float>(k) / pieces;
    b[longest] = lo[longest] + (hi[longest] - lo[longest]) * static_cast<float>(k + 1) / pieces;
    const engine::UiRect r = ProjectBox(a, b, toWorld, camera);
    // A single slice that can't be projected drops the whole shape, including the slices already
    // collected.
    if (r.width <= 0.0f && r.height <= 0.0f) return {};
    out.push_back(r);
  }
  return out;
}

std::vector<engine::UiRect> PieceScreenRects(engine::Application& app) {
  std::vector<engine::UiRect> out;
  const engine::Camera* camera = engine::Camera::Main(app);
  if (!camera) return out;
  const engine::Vec2 screen = camera->ScreenSize();
  const engine::UiRect whole{0.0f, 0.0f, screen.x, screen.y};
  for (engine::MeshRenderer* renderer : app.FindObjectsOfType<engine::MeshRenderer>()) {
    const engine::SceneObject& o = renderer->Owner();
    if (o.IsPersistent() || o.IsDestroyRequested() || renderer->color.a <= 0.0f) continue;
    const std::vector<engine::UiRect> parts = ScreenBounds(*renderer, *camera);
    // The slices are summed before any clipping to the screen, so a wall that reaches far outside
    // still counts with its full size. Overlapping slices count more than once.
    float area = 0.0f;
    for (const engine::UiRect& r : parts) area += r.width * r.height;
    if (area > kBackgroundShare * screen.x * screen.y) continue;
    for (const engine::UiRect& r : parts)
      if (Overlap(r, whole)) out.push_back(r);
  }
  return out;
}

float FlipperLine(engine::Application& app) {
  const engine::Camera* camera = engine::Camera::Main(app);
  std::optional<float> line;
  if (!camera) return 0.0f;
  const engine::UiRect whole{0.0f, 0.0f, camera->ScreenSize().x, camera->ScreenSize().y};
  for (const Flipper* flipper : app.FindObjectsOfType<Flipper>()) {
    const engine::SceneObject& o = flipper->Owner();
    if (o.IsPersistent() || o.IsDestroyRequested() || !o.ActiveInHierarchy()) continue;
    std::vector<engine::MeshRenderer*> renderers;
    o.GetComponentsInChildren<engine::MeshRenderer>(renderers);
    std::optional<float> top;
    for (const engine::MeshRenderer* renderer : renderers)
      for (const engine::UiRect& r : ScreenBounds(*renderer, *camera))
        if (Overlap(r, whole)) top = std::max(top.value_or(r.y), r.y + r.height);
    // The highest edge within one flipper, then the lowest among flippers: parts topping out at
    // 300 and 320 give 320, and another flipper at 900 leaves the line at 320.
    if (top) line = std::min(line.value_or(*top), *top);
  }
  return std::max(line.value_or(0.0f), 0.0f);
}

int CountOnTable(engine::Application& app, std::string_view tag) {
  int n = 0;
  for (engine::SceneObject* o : app.FindObjectsWithTag(tag))
    if (!o->IsDestroyRequested()) ++n;
  return n;
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  // The comparisons are strict, so rectangles that only touch, such as 0 to 10 beside 10 to 20, do
  // not overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

engine::UiRect Grown(const engine::UiRect& r, float margin) {
  // The corner moves out by one margin, so the size must grow by two: x = 50 and width 100 with a
  // margin of 10 become x = 40 and width 120.
  return {r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
}

}  // namespace hud
