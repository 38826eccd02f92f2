// The gizmo layer drawn through a real GL context on SDL's offscreen driver; skipped where
// none can be made.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/debug/gizmos.h"
#include "engine/input/input.h"
#include "engine/render/gl_window.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "tests/support/suite_window.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

constexpr int kWidth = 180, kHeight = 320;

struct Rgb {
  int r, g, b;
};

// The window and the renderer are made once and shared by all tests here, while the application,
// scene and camera are new for each test.
class GizmoRenderGlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ = testing_support::OpenSuiteWindow(kWidth, kHeight, skip_);
    // Without a window the renderer stays null, which SetUp takes as the sign to skip, giving the
    // reason left in skip_.
    if (window_) renderer_ = std::make_unique<Renderer>(window_->IsEs());
  }
  static void TearDownTestSuite() {
    // The renderer goes first, while the window whose context it draws with still exists.
    renderer_.reset();
    testing_support::CloseSuiteWindow(window_);
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no offscreen GL context: " << skip_;
    Input::Of(app).SetScreenSize(kWidth, kHeight);
    SceneObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag(std::string(Camera::kMainCameraTag));
    eye.GetTransform().SetPosition({0, 0, -22});
    camera = &eye.AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    // Pure blue, so a blue of 255 means bare background next to the red, green and yellow shapes.
    // The magenta disc is told apart by its red.
    camera->backgroundColor = Color(0, 0, 1, 1);
  }
  std::vector<unsigned char> Picture() {
    renderer_->Draw(app, kWidth, kHeight, true);
    int w = 0, h = 0;
    return renderer_->ReadPixels(w, h);
  }
  // The picture has four bytes a pixel in rows of kWidth, and fractions of a pixel are cut off.
  // Screen point (90, 160) starts at byte (160 * 180 + 90) * 4 = 115560. The point must lie inside
  // the picture.
  static Rgb At(const std::vector<unsigned char>& pixels, const Vec3& screen) {
    const int px = static_cast<int>(screen.x), py = static_cast<int>(screen.y);
    const unsigned char* p = &pixels[(static_cast<size_t>(py) * kWidth + static_cast<size_t>(px)) * 4];
    return {p[0], p[1], p[2]};
  }
  void Ball(Vec3 at, float radius, Color color) {
    SceneObject& obj = scene.CreateObject("Ball");
    obj.GetTransform().SetPosition(at);
    auto& r = obj.AddComponent<MeshRenderer>();
    r.shape = MeshShape::Sphere;
    r.radius = radius;
    r.color = color;
    // Without lighting the pixels keep the exact colour given, which the comparisons with 255
    // need.
    r.unlit = true;
  }
  // The first call creates the layer, and a new layer is off, so it is switched on here. A test
  // that needs the layer to be missing must draw before calling this.
  Gizmos& Layer() {
    Gizmos& layer = Gizmos::Of(app);
    layer.SetEnabled(true);
    return layer;
  }

  static inline std::unique_ptr<GlWindow> window_;
  static inline std::unique_ptr<Renderer> renderer_;
  static inline std::string skip_;
  // The scene below is created from the application, so this member has to be declared first.
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");
  Camera* camera = nullptr;
};

TEST_F(GizmoRenderGlTest, LinesAreDrawnOverNearerShapesAndSpheresAsOutlinesOrDiscs) {
  Ball({0, 0, -2}, 1.0f, Color(1, 0, 0, 1));  // between the camera and the line
  Gizmos& layer = Layer();
  layer.color = Color(0, 1, 0, 1);
  layer.DrawLine({-3, 0, 0}, {3, 0, 0});
  layer.color = Color(1, 1, 0, 1);
  layer.DrawWireSphere({0, 5, 0}, 1.5f);
  layer.color = Color(1, 0, 1, 1);
  layer.DrawSphere({0, -5, 0}, 1.0f);
  const std::vector<unsigned char> pixels = Picture();

  // The ball's centre is 2 units nearer to the camera, so a line that respected depth would be
  // hidden here. Thin lines are tested with thresholds, filled shapes with exact values.
  const Rgb onLine = At(pixels, camera->WorldToScreenPoint({0, 0, 0}));
  EXPECT_GT(onLine.g, 200);
  EXPECT_LT(onLine.r, 60) << "the line is drawn over the ball in front of it";
  // 0.6 above the ball's centre is within its radius of 1 but off the line.
  EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({0, 0.6f, -2})).r, 255) << "the ball beside the line";
  EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({4, 0, 0})).b, 255) << "nothing beyond the line's end";

  const Rgb outline = At(pixels, camera->WorldToScreenPoint({1.5f, 5, 0}));
  EXPECT_GT(outline.r, 200);
  EXPECT_GT(outline.g, 200);
  // The offset from the centre is (0.6, 0.8), a distance of 1.0, so the point is well inside the
  // outline at 1.5. It is also away from the two circles seen nearly edge-on, which run close to
  // the centre's axes.
  const Rgb inside = At(pixels, camera->WorldToScreenPoint({0.6f, 5.8f, 0}));
  EXPECT_EQ(inside.b, 255) << "a wire sphere is open between its circles";

  const Rgb disc = At(pixels, camera->WorldToScreenPoint({0.5f, -5, 0}));
  EXPECT_EQ(disc.r, 255);
  EXPECT_EQ(disc.g, 0);
  EXPECT_EQ(disc.b, 255);
}

TEST_F(GizmoRenderGlTest, AnEmptyOrMissingLayerLeavesThePictureAsItIs) {
  Ball({0, 0, 0}, 1.0f, Color(1, 0, 0, 1));
  // Taken before Layer() is called, as that call would create the layer whose absence is checked
  // next.
  const std::vector<unsigned char> without = Picture();
  EXPECT_EQ(Gizmos::Find(app), nullptr) << "drawing makes no layer";
  Layer();  // on, but nothing drawn
  EXPECT_EQ(Picture(), without);
  Layer().DrawLine({-3, -3, 0}, {3, 3, 0});
  EXPECT_NE(Picture(), without);
}

TEST_F(GizmoRenderGlTest, TheStillFrameCheckSeesGizmosChange) {
  Ball({0, 0, 0}, 1.0f, Color(1, 0, 0, 1));
  EXPECT_TRUE(renderer_->Draw(app, kWidth, kHeight, true));
  Gizmos& layer = Layer();
  // Runs a frame, then draws a line and a fixed wire sphere and returns whether the renderer drew
  // anew. Only the line's end and the colour vary between calls, so a true after the first one can
  // be traced to that one change.
  auto draw = [&](Vec3 to, Color color) {
    app.Frame(testing_support::kFrame);  // empties the layer
    layer.color = color;
    layer.DrawLine({0, 0, 0}, to);
    layer.DrawWireSphere({0, 3, 0}, 1.0f);
    return renderer_->Draw(app, kWidth, kHeight);
  };
  EXPECT_TRUE(draw({2, 2, 0}, Color(0, 1, 0, 1)));
  EXPECT_FALSE(draw({2, 2, 0}, Color(0, 1, 0, 1))) << "the same gizmos again: a still frame";
  EXPECT_TRUE(draw({2, 2.5f, 0}, Color(0, 1, 0, 1)));
  EXPECT_TRUE(draw({2, 2.5f, 0}, Color(1, 1, 0, 1)));
  layer.SetEnabled(false);
  EXPECT_TRUE(renderer_->Draw(app, kWidth, kHeight)) << "gizmos gone: a new picture";
  // The picture without gizmos is now the last one drawn, so asking again finds nothing new.
  EXPECT_FALSE(renderer_->Draw(app, kWidth, kHeight));
  layer.SetEnabled(true);
  app.Frame(testing_support::kFrame);
  layer.DrawSphere({0, 3, 0}, 1.0f);
  EXPECT_TRUE(renderer_->Draw(app, kWidth, kHeight));
  app.Frame(testing_support::kFrame);
  // Centre and colour are as before and only the radius goes from 1.0 to 1.2, so the check has to
  // compare the radius too.
  layer.DrawSphere({0, 3, 0}, 1.2f);
  EXPECT_TRUE(renderer_->Draw(app, kWidth, kHeight)) << "a solid sphere that grew";
}

}  // namespace
