/*
 * Checks that a camera's world-to-screen projection, its inverse, its matrices and its rays agree
 * with one another and with the screen size held by Input, then how the main camera is picked and
 * how settings reach a copy. The projection tests loop over one table of views. For each view the
 * fixture sets the screen size and builds a camera, the expected values come from the camera's
 * transform and plain trigonometry rather than its matrices, and the camera is destroyed before
 * the next view.
 */
#include "engine/core/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/input_types.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

// One camera setup for the table below; the name goes into SCOPED_TRACE, so a failure inside a
// loop says which view it came from.
struct View {
  const char* name;
  bool orthographic;
  Vec3 position;
  Vec3 euler;  // degrees
  int width, height;
};

// Portrait and landscape sizes, both projections and turned cameras are mixed, so a swapped axis,
// an inverted aspect or a wrong rotation order has a view in which it shows.
const std::vector<View> kViews = {
    {"perspective, straight ahead", false, {0, 0, -10}, {0, 0, 0}, 540, 960},
    {"perspective, turned and tilted", false, {3, 5, -7}, {25, -40, 10}, 540, 960},
    {"perspective, landscape", false, {1, 2, 3}, {-10, 170, 0}, 1280, 720},
    {"orthographic, straight ahead", true, {0, 0, -10}, {0, 0, 0}, 540, 960},
    {"orthographic, turned", true, {-2, 4, 1}, {30, 60, -15}, 720, 1280},
};

class CameraTest : public ::testing::Test {
 protected:
  // Sets the screen size of the whole application as well as building the camera, so only the view
  // made last has a matching size. The returned reference points into a scene object, which the
  // caller destroys when it is done.
  Camera& Make(const View& v) {
    app.State<Input>().SetScreenSize(v.width, v.height);
    SceneObject& obj = scene.CreateObject("Camera");
    obj.GetTransform().SetPosition(v.position);
    obj.GetTransform().SetRotation(Euler(v.euler));
    obj.GetTransform().SetLocalScale({2, 3, 4});  // a camera ignores its scale
    Camera& cam = obj.AddComponent<Camera>();
    cam.orthographic = v.orthographic;
    cam.fieldOfView = 50.0f;
    cam.orthographicSize = 6.0f;
    return cam;
  }
  // A point given in the camera's own frame: x right, y up, z forward.
  static Vec3 InView(const Camera& cam, Vec3 local) {
    const Transform& t = cam.GetTransform();
    // Adds up steps along the axis directions, so the {2, 3, 4} scale set in Make must not stretch
    // the result.
    return t.Position() + t.Right() * local.x + t.Up() * local.y + t.Forward() * local.z;
  }
  // Half the height of the view at a depth, in world units.
  static float HalfHeight(const Camera& cam, float depth) {
    // The field of view is the full vertical angle, hence the half. With 50 degrees a depth of 2
    // gives 2 * tan(25°), about 0.93, and a depth of 15 about 6.99; an orthographic view gives 6
    // at both.
    return cam.orthographic ? cam.orthographicSize : depth * std::tan(0.5f * cam.fieldOfView * kDegToRad);
  }

  // Must stay above scene: members are initialised in the order they are declared, and scene is
  // created through app.
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");
};

void ExpectNear(const Vec3& got, const Vec3& want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST_F(CameraTest, ProjectsTheViewOntoTheWholeScreen) {
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    Camera& cam = Make(v);
    const float w = static_cast<float>(v.width), h = static_cast<float>(v.height);
    const float aspect = w / h;
    // Two depths tell the projections apart: perspective edges move outwards with depth,
    // orthographic ones stay put.
    for (const float depth : {2.0f, 15.0f}) {
      const float half = HalfHeight(cam, depth);
      // Screen points have their origin at the bottom left with y upwards, and z carries the depth
      // in world units instead of a normalised value.
      ExpectNear(cam.WorldToScreenPoint(InView(cam, {0, 0, depth})), {w / 2, h / 2, depth}, 1e-2f, "on the axis");
      ExpectNear(cam.WorldToScreenPoint(InView(cam, {0, half, depth})), {w / 2, h, depth}, 1e-2f, "top edge");
      ExpectNear(cam.WorldToScreenPoint(InView(cam, {0, -half, depth})), {w / 2, 0, depth}, 1e-2f, "bottom edge");
      // The horizontal half extent is the vertical one times the aspect. For an orthographic 540 x
      // 960 view that is 6 * 0.5625 = 3.375, which has to land on x = 540.
      ExpectNear(cam.WorldToScreenPoint(InView(cam, {half * aspect, 0, depth})), {w, h / 2, depth}, 1e-2f,
                 "right edge");
      ExpectNear(cam.WorldToScreenPoint(InView(cam, {-half * aspect, -half, depth})), {0, 0, depth}, 1e-2f,
                 "bottom-left corner");
    }
    // The camera belongs to the object destroyed here, so cam must not be used past this point;
    // the next view makes its own.
    cam.Owner().Destroy();
    app.FlushDestroyed();
  }
}

TEST_F(CameraTest, ScreenToWorldAndBackIsTheSamePoint) {
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    Camera& cam = Make(v);
    // Covers the bottom-left corner, an inner point, the top-right corner and a point left of the
    // screen, since off-screen pixels have to convert as well.
    for (const Vec3 screen : {Vec3(0, 0, 1), Vec3(100, 700, 12.5f), Vec3(v.width, v.height, 40), Vec3(-50, 30, 3)}) {
      const Vec3 world = cam.ScreenToWorldPoint(screen);
      ExpectNear(cam.WorldToScreenPoint(world), screen, 1e-2f, "round trip");
      // The depth is the distance along the view axis.
      EXPECT_NEAR(glm::dot(world - cam.GetTransform().Position(), cam.GetTransform().Forward()), screen.z, 1e-4f);
    }
    cam.Owner().Destroy();
    app.FlushDestroyed();
  }
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    Camera& cam = Make(v);
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 50.0f;
    // Taken only after the clip planes are set, because this is a copy that later changes to the
    // camera would not reach.
    const Mat4 viewProjection = cam.ViewProjectionMatrix();
    // The last two points lie exactly on the near and far planes; 0.5 and 50 are exact as floats,
    // so the == checks below do pick them out.
    for (const Vec3 local : {Vec3(1, 2, 5), Vec3(-3, 0.5f, 20), Vec3(0, 0, 0.5f), Vec3(0, 0, 50)}) {
      const Vec3 world = InView(cam, local);
      const Vec4 clip = viewProjection * Vec4(world, 1.0f);
      const Vec3 ndc = Vec3(clip) / clip.w;
      const Vec3 screen = cam.WorldToScreenPoint(world);
      // Maps -1..1 to pixels: on a 540 wide screen -1 gives 0, 0 gives 270 and 1 gives 540.
      EXPECT_NEAR((ndc.x + 1) / 2 * v.width, screen.x, 1e-2f);
      EXPECT_NEAR((ndc.y + 1) / 2 * v.height, screen.y, 1e-2f);
      // View space keeps z positive in front of the camera, so the result must equal the local
      // point with no sign change.
      ExpectNear(Vec3(cam.ViewMatrix() * Vec4(world, 1.0f)), local, 1e-4f, "view space");
      if (local.z == cam.nearClipPlane) {
        EXPECT_NEAR(ndc.z, -1.0f, 1e-4f) << "near plane";
      }
      if (local.z == cam.farClipPlane) {
        EXPECT_NEAR(ndc.z, 1.0f, 1e-4f) << "far plane";
      }
    }
    cam.Owner().Destroy();
    app.FlushDestroyed();
  }
}

TEST_F(CameraTest, RaysGoThroughTheScreenPointFromTheNearPlane) {
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    Camera& cam = Make(v);
    // In the 1280 x 720 view this point lies above the top edge, so rays are also checked outside
    // the screen.
    const Vec2 screen(120, 810);
    const Ray ray = cam.ScreenPointToRay(screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    ExpectNear(cam.WorldToScreenPoint(ray.origin), {screen.x, screen.y, cam.nearClipPlane}, 1e-2f, "origin");
    for (const float along : {1.0f, 30.0f}) {
      // The depth is not compared: a perspective ray leans away from the axis, so its depth grows
      // more slowly than the distance along it.
      const Vec3 p = cam.WorldToScreenPoint(ray.GetPoint(along));
      EXPECT_NEAR(p.x, screen.x, 1e-2f);
      EXPECT_NEAR(p.y, screen.y, 1e-2f);
    }
    if (v.orthographic) ExpectNear(ray.direction, cam.GetTransform().Forward(), 1e-5f, "orthographic rays");
    cam.Owner().Destroy();
    app.FlushDestroyed();
  }
}

TEST_F(CameraTest, CamerasAndInputShareTheScreenSize) {
  Camera& cam = scene.CreateObject("Camera").AddComponent<Camera>();
  Input& input = app.State<Input>();
  EXPECT_EQ(cam.ScreenSize(), Vec2(540, 960));  // the portrait default
  input.SetScreenSize(1080, 1920);
  EXPECT_EQ(cam.ScreenSize(), Vec2(input.ScreenWidth(), input.ScreenHeight()));
  // The camera was made before the resize and sits at the origin, so a point straight ahead lands
  // on the new centre, 1080 / 2 and 1920 / 2.
  ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {540, 960, 10}, 1e-3f, "centre of the larger screen");
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstCamera) {
  EXPECT_EQ(Camera::Main(app), nullptr);
  Camera& first = scene.CreateObject("First").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(app), &first);

  SceneObject& tagged = scene.CreateObject("Tagged");
  tagged.SetTag("MainCamera");
  Camera& disabled = tagged.AddComponent<Camera>();
  Camera& main = tagged.AddComponent<Camera>();
  // The disabled camera comes first on the tagged object, so the search has to go on past it to
  // the next camera with the tag.
  disabled.SetEnabled(false);
  EXPECT_EQ(Camera::Main(app), &main);

  // main is still enabled itself; its inactive object alone rules it out, and the choice falls
  // back to the untagged camera.
  tagged.SetActive(false);
  EXPECT_EQ(Camera::Main(app), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(app), nullptr);
}

TEST_F(CameraTest, SceneFilesSetTheCameraSettingsByName) {
  TypeRegistry& registry = TypeRegistry::Of(app);
  RegisterInputTypes(registry);
  const TypeInfo* info = registry.Find("Camera");
  ASSERT_NE(info, nullptr);
  // Compares names and order, so renaming, adding or moving a registered field fails here.
  EXPECT_EQ(info->FieldNames(), (std::vector<std::string>{"fieldOfView", "orthographic", "orthographicSize",
                                                          "nearClipPlane", "farClipPlane", "backgroundColor"}));
  Camera& original = scene.CreateObject("Camera").AddComponent<Camera>();
  original.orthographic = true;
  original.orthographicSize = 9.5f;
  original.backgroundColor = Color(0.1f, 0.2f, 0.3f);
  const Camera* copy = app.Instantiate(original.Owner()).GetComponent<Camera>();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->orthographic);
  EXPECT_FLOAT_EQ(copy->orthographicSize, 9.5f);
  EXPECT_EQ(copy->backgroundColor, original.backgroundColor);
}

}  // namespace
