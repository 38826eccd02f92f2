// The debug drawers on a real application: what each draws on the gizmo layer, in which of
// the editor's two hooks, and that nothing is drawn while the editor's part is not played.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/json_scene_source.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"
#include "engine/debug/gizmos.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "kit/debug/orv_box_collider_bounds_center_gizmos.h"
#include "kit/debug/orv_inspector_attributes.h"
#include "kit/debug/orv_last_positions_line_gizmos_drawer.h"
#include "kit/debug/orv_line_drawer_on_positions_gizmos.h"
#include "kit/debug/orv_sphere_gizmos_drawer.h"
#include "kit/kit_types.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

// Settings annotated the way an inspector would be told how to show them.
class AnnotatedSettings : public Component {
 public:
  OrvMinMaxSliderAttribute range;
  OrvReadonlyAttribute locked;
  // The two names given here are the keys under which a scene file supplies the values, so they
  // must match "range" and "locked" in the JSON of the scene test below.
  template <class B>
  static void Reflect(B& t) {
    t.Field("range", &AnnotatedSettings::range).Field("locked", &AnnotatedSettings::locked);
  }
};

class GizmoDrawersTest : public ::testing::Test {
 protected:
  // Physics types are registered beside the kit's because the scene test names a BoxCollider in
  // its JSON, and a component there is found by its registered name.
  GizmoDrawersTest() {
    RegisterPhysicsTypes(TypeRegistry::Of(app));
    RegisterKitTypes(TypeRegistry::Of(app));
  }

  // The editor's part: the layer on, emptied as at the start of a frame.
  Gizmos& Editor() {
    // Of creates the layer when there is none yet, and clearing it lets a test call Editor() once
    // per case and count from zero each time.
    Gizmos& layer = Gizmos::Of(app);
    layer.SetEnabled(true);
    layer.Clear();
    return layer;
  }
  template <class T>
  T& Drawer(Vec3 at = Vec3(0.0f)) {
    // Each call makes a new object, so drawers from earlier loop cases stay in the scene. They add
    // nothing to the counts because a test redraws only the drawer it holds.
    SceneObject& obj = scene.CreateObject("Drawn");
    obj.GetTransform().SetPosition(at);
    return obj.AddComponent<T>();
  }
  // Both hooks, as for a selected object.
  static void Redraw(OrvGizmosDrawerBase& d) {
    // With both hooks called on one layer, an expected count of 1 also proves that the drawer did
    // not draw twice.
    d.OnDrawGizmos();
    d.OnDrawGizmosSelected();
  }

  // The order of these two members matters: scene is initialised from app, so app must be declared
  // first.
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");
};

TEST_F(GizmoDrawersTest, ASphereIsDrawnAroundItsObjectOnlyForAPositiveRadius) {
  struct Case {
    float radius;
    bool wire;
    size_t spheres;
  };
  // Zero and a negative radius cover the two sides of the "nothing to draw" rule. The two positive
  // cases differ in the wire flag, which has to reach the layer unchanged.
  for (const Case c : {Case{0.0f, true, 0}, Case{-1.0f, true, 0}, Case{0.5f, true, 1}, Case{0.75f, false, 1}}) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << (c.wire ? " wire" : " solid"));
    Gizmos& layer = Editor();
    auto& d = Drawer<OrvSphereGizmosDrawer>({1, 2, 3});
    // The defaults are checked before the setters run: radius 0, wireframe on, opaque green. A
    // freshly added drawer therefore shows nothing until it is given a radius.
    EXPECT_EQ(d.Radius(), 0.0f);
    EXPECT_TRUE(d.IsWireframe());
    EXPECT_EQ(d.Color(), Color(0, 1, 0, 1));
    d.SetRadius(c.radius);
    d.SetIsWireframe(c.wire);
    d.SetCenter({9, 9, 9});  // overwritten by every draw
    Redraw(d);
    ASSERT_EQ(layer.Spheres().size(), c.spheres);
    EXPECT_TRUE(layer.Lines().empty());
    // Without a sphere, the index 0 below would read past the end of an empty list.
    if (c.spheres == 0) continue;
    const GizmoSphere& s = layer.Spheres()[0];
    EXPECT_EQ(s.center, Vec3(1, 2, 3));
    EXPECT_EQ(d.Center(), Vec3(1, 2, 3));
    EXPECT_EQ(s.radius, c.radius);
    EXPECT_EQ(s.wire, c.wire);
    EXPECT_EQ(s.color, Color(0, 1, 0, 1));
  }
}

TEST_F(GizmoDrawersTest, ATrailDrawsALineFromEachPointToTheNext) {
  struct Case {
    std::vector<Vec3> points;
    size_t lines;
  };
  // A trail of n points gives n - 1 lines, and none for zero or one point. The three points here
  // give two: (0,0,0) to (1,0,0), then (1,0,0) to (1,1,0).
  for (const Case& c : {Case{{}, 0}, Case{{{0, 0, 0}}, 0}, Case{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 2}}) {
    SCOPED_TRACE(testing::Message() << c.points.size() << " points");
    Gizmos& layer = Editor();
    auto& d = Drawer<OrvLastPositionsLineGizmosDrawer>();
    // LastPositions() hands out a reference to the drawer's own list, so assigning to it replaces
    // the whole trail.
    d.LastPositions() = c.points;
    Redraw(d);
    ASSERT_EQ(layer.Lines().size(), c.lines);
    for (size_t i = 0; i < c.lines; ++i) {
      EXPECT_EQ(layer.Lines()[i].from, c.points[i]);
      EXPECT_EQ(layer.Lines()[i].to, c.points[i + 1]);
      EXPECT_EQ(layer.Lines()[i].color, Color(0, 0, 1, 1));
    }
  }
}

TEST_F(GizmoDrawersTest, PositionsGetAMarkerUpwardsEach) {
  Gizmos& layer = Editor();
  auto& d = Drawer<OrvLineDrawerOnPositionsGizmos>({5, 5, 5});  // the object's place plays no part
  Redraw(d);
  EXPECT_TRUE(layer.Empty());
  // Each marker runs 1000 units up from its position, so (2, 1, 0) ends at (2, 1001, 0). Had the
  // object's place (5, 5, 5) been added, both ends would be shifted.
  d.positions = {{-2, 0, 0}, {2, 1, 0}};
  Redraw(d);
  ASSERT_EQ(layer.Lines().size(), 2u);
  EXPECT_EQ(layer.Lines()[1].from, Vec3(2, 1, 0));
  EXPECT_EQ(layer.Lines()[1].to, Vec3(2, 1001, 0));
  EXPECT_EQ(layer.Lines()[1].color, Color(1, 0, 0, 1));
}

// The centre (0.5, 0, 0) is scaled by 2 to (1, 0, 0) and moved by (1, 2, 0) to (2, 2, 0). The line
// reaches 1000 units either way from there, which gives y from -998 to 1002.
TEST_F(GizmoDrawersTest, ABoxCollidersCentreIsCarriedThroughTheDrawersTransform) {
  Gizmos& layer = Editor();
  SceneObject& gate = scene.CreateObject("Gate");
  gate.GetTransform().SetPosition({1, 2, 0});
  gate.GetTransform().SetLocalScale({2, 2, 2});
  auto& box = gate.AddComponent<BoxCollider>();
  box.SetCenter({0.5f, 0, 0});
  auto& d = gate.AddComponent<OrvBoxColliderBoundsCenterGizmos>();
  Redraw(d);
  EXPECT_TRUE(layer.Empty()) << "no collider: nothing";

  d.boxCollider = &box;
  d.color = Color(1, 1, 0, 1);
  Redraw(d);
  ASSERT_EQ(layer.Lines().size(), 1u);
  EXPECT_EQ(layer.Lines()[0].from, Vec3(2, -998, 0));
  EXPECT_EQ(layer.Lines()[0].to, Vec3(2, 1002, 0));
  EXPECT_EQ(layer.Lines()[0].color, Color(1, 1, 0, 1));

  // The drawer's own transform carries the centre, even for a collider on another object.
  layer.Clear();
  // This drawer has unit scale, so the centre's x becomes 0.5 - 3 = -2.5. If the gate's scale of 2
  // were applied as well, it would be -2.
  auto& elsewhere = Drawer<OrvBoxColliderBoundsCenterGizmos>({-3, 0, 0});
  elsewhere.boxCollider = &box;
  Redraw(elsewhere);
  ASSERT_EQ(layer.Lines().size(), 1u);
  EXPECT_EQ(layer.Lines()[0].from, Vec3(-2.5f, -1000, 0));
}

TEST_F(GizmoDrawersTest, EachDrawerDrawsInExactlyOneHookAndNotAtAllWhenSwitchedOff) {
  struct Case {
    bool draw, whenSelected;
    size_t onRedraw, onSelected;
  };
  // The first flag gates both hooks, while the second only chooses which of them draws. That is
  // why both rows with draw off expect zero twice.
  for (const Case c :
       {Case{true, true, 0, 1}, Case{true, false, 1, 0}, Case{false, true, 0, 0}, Case{false, false, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "draw " << c.draw << ", when selected " << c.whenSelected);
    auto& d = Drawer<OrvSphereGizmosDrawer>();
    EXPECT_TRUE(d.IsDrawGizmos());
    EXPECT_TRUE(d.IsDrawGizmosWhenSelected());
    // A positive radius is needed here: at the default of 0 nothing would be drawn, and the rows
    // expecting zero would pass for the wrong reason.
    d.SetRadius(1.0f);
    d.SetIsDrawGizmos(c.draw);
    d.SetIsDrawGizmosWhenSelected(c.whenSelected);
    Gizmos& layer = Editor();
    d.OnDrawGizmos();
    EXPECT_EQ(layer.Spheres().size(), c.onRedraw);
    // Emptying the layer between the hooks makes the second count belong to the selected hook
    // alone.
    layer.Clear();
    d.OnDrawGizmosSelected();
    EXPECT_EQ(layer.Spheres().size(), c.onSelected);
  }
}

TEST_F(GizmoDrawersTest, OutsideTheEditorNoDrawerDrawsWhateverItsSettings) {
  auto& sphere = Drawer<OrvSphereGizmosDrawer>();
  sphere.SetRadius(1.0f);
  // The sphere now draws in the plain hook while the other three keep the default selected one, so
  // both hooks are tried with the editor absent.
  sphere.SetIsDrawGizmosWhenSelected(false);
  auto& trail = Drawer<OrvLastPositionsLineGizmosDrawer>();
  trail.LastPositions() = {{0, 0, 0}, {1, 0, 0}};
  auto& markers = Drawer<OrvLineDrawerOnPositionsGizmos>();
  markers.positions = {{0, 0, 0}};
  auto& box = Drawer<OrvBoxColliderBoundsCenterGizmos>();
  box.boxCollider = &box.Owner().AddComponent<BoxCollider>();
  const std::vector<OrvGizmosDrawerBase*> all{&sphere, &trail, &markers, &box};

  // No layer at all: the hooks make none.
  for (OrvGizmosDrawerBase* d : all) Redraw(*d);
  EXPECT_FALSE(OrvGizmosDrawerBase::IsEditor(app));
  // Find only looks the layer up, whereas Of below creates it. The created layer starts switched
  // off, which the next redraw relies on.
  EXPECT_EQ(Gizmos::Find(app), nullptr);
  // A layer that is off.
  Gizmos& layer = Gizmos::Of(app);
  for (OrvGizmosDrawerBase* d : all) Redraw(*d);
  EXPECT_TRUE(layer.Empty());
  // Turned on, the same drawers draw.
  layer.SetEnabled(true);
  EXPECT_TRUE(OrvGizmosDrawerBase::IsEditor(app));
  for (OrvGizmosDrawerBase* d : all) Redraw(*d);
  EXPECT_EQ(layer.Spheres().size(), 1u);
  // The three lines are one from the two-point trail, one from the single marker and one from the
  // box centre.
  EXPECT_EQ(layer.Lines().size(), 3u);
}

TEST_F(GizmoDrawersTest, ScenesCarryTheDrawersSettingsAndTheAnnotations) {
  // The type has to be registered before the load, or its name in the JSON could not be resolved.
  TypeRegistry::Of(app).Register<AnnotatedSettings>("AnnotatedSettings");
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "scenes");
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the loader opens it.
  std::ofstream(dir.Path() / "scenes" / "Gizmos.json") << R"({"objects": [
    {"id": "gate", "name": "Gate", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0]},
      {"type": "OrvBoxColliderBoundsCenterGizmos", "color": "#00FF00", "isDrawGizmosWhenSelected": false,
       "boxCollider": {"ref": "gate", "component": "BoxCollider"}},
      {"type": "OrvSphereGizmosDrawer", "radius": 0.4, "isWireframe": false, "color": "#FF0000",
       "center": [4, 4, 4], "isDrawGizmos": false},
      {"type": "OrvLineDrawerOnPositionsGizmos", "positions": [[1, 0, 0]]},
      {"type": "OrvLastPositionsLineGizmosDrawer", "color": "#FFFFFF"},
      {"type": "AnnotatedSettings", "range": {"min": -1, "max": 2.5}, "locked": {}}]}]})";
  Resources::Of(app).SetAssetDir(dir.Path());
  app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
  // The path is relative to the asset directory set above, and the entry's position in this list
  // is the index 0 passed to LoadScene.
  app.Scenes().SetBuild({{"scenes/Gizmos.json", "Gizmos"}});
  auto op = app.Scenes().LoadScene(0);
  // The load completes during a frame, so nothing from the scene may be looked up before this one
  // has run.
  app.Frame(testing_support::kFrame);
  ASSERT_TRUE(op->isDone);
  ASSERT_FALSE(op->failed) << op->error;

  auto* box = app.FindObjectOfType<OrvBoxColliderBoundsCenterGizmos>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->boxCollider.Get(), box->Owner().GetComponent<BoxCollider>());
  EXPECT_FALSE(box->IsDrawGizmosWhenSelected());
  auto* sphere = app.FindObjectOfType<OrvSphereGizmosDrawer>();
  EXPECT_FALSE(sphere->IsDrawGizmos());
  EXPECT_FALSE(sphere->IsWireframe());
  EXPECT_EQ(sphere->Radius(), 0.4f);
  EXPECT_EQ(sphere->Color(), Color(1, 0, 0, 1));
  // The centre still holds the file's value because no draw has happened; drawing would replace it
  // with the object's position.
  EXPECT_EQ(sphere->Center(), Vec3(4, 4, 4));
  auto* annotated = app.FindObjectOfType<AnnotatedSettings>();
  EXPECT_EQ(annotated->range.min, -1.0f);
  EXPECT_EQ(annotated->range.max, 2.5f);
  const OrvMinMaxSliderAttribute made(0.25f, 0.75f);
  EXPECT_EQ(made.min, 0.25f);
  EXPECT_EQ(made.max, 0.75f);

  // In the editor, only the gate's always-drawn centre line shows on a redraw.
  Gizmos& layer = Editor();
  // Only the plain hook is called. The sphere is switched off and the marker and trail wait for
  // selection, which leaves the box. Its centre lies at y = 1 + 0.5 = 1.5, so the line starts at
  // 1.5 - 1000 = -998.5.
  for (OrvGizmosDrawerBase* d : app.FindObjectsOfType<OrvGizmosDrawerBase>()) d->OnDrawGizmos();
  ASSERT_EQ(layer.Lines().size(), 1u);
  EXPECT_EQ(layer.Lines()[0].from, Vec3(0, -998.5f, 0));
  EXPECT_EQ(layer.Lines()[0].color, Color(0, 1, 0, 1));
  EXPECT_TRUE(layer.Spheres().empty());
}

}  // namespace
