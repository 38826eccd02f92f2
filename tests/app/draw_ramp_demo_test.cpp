// The "draw a ramp" example scene, loaded from its file with every game type registered: a
// scripted drag draws a ramp, falling balls roll along it, Clear removes it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/data/json_scene_source.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/render/gl_window.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer.h"
#include "engine/ui/text_label.h"
#include "examples/draw_ramp/ball_dropper.h"
#include "examples/draw_ramp/cup_thrower.h"
#include "examples/draw_ramp/ramp_drawer.h"
#include "tests/support/driver_allocations.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

using testing_support::IgnoreDriverAllocations;

// Notes every ball that touches the ramp it sits on: where it was first and last seen touching.
class RampProbe : public Component {
 public:
  struct Seen {
    std::string ball;
    Vec3 first, last;
  };
  std::vector<Seen> seen;
  void OnCollisionEnter(const Collision& c) override { Note(c); }
  void OnCollisionStay(const Collision& c) override { Note(c); }

 private:
  void Note(const Collision& c) {
    const Vec3 p = c.OtherTransform().Position();
    for (Seen& s : seen)
      if (s.ball == c.OtherObject().Name()) {
        s.last = p;
        return;
      }
    seen.push_back({c.OtherObject().Name(), p, p});
  }
};

class DrawRampDemoTest : public ::testing::Test {
 protected:
  DrawRampDemoTest() {
    app::RegisterGameTypes(TypeRegistry::Of(app));
    Resources::Of(app).SetAssetDir(PINBALL_ASSET_DIR);
    app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
    app.Scenes().SetBuild({{"examples/DrawRampDemo.json", "DrawRampDemo"}});
    app.Scenes().LoadScene("DrawRampDemo");
    app.RunFrames(1);
  }

  Vec2 ScreenOf(Vec3 world) { return Vec2(Camera::Main(app)->WorldToScreenPoint(world)); }

  // A drag along the table from `from` to `to` (world points), starting at `start` seconds.
  void Drag(ScriptInput& script, double start, Vec3 from, Vec3 to, int steps = 30) {
    const Vec2 a = ScreenOf(from), b = ScreenOf(to);
    script.Down(start, 0, a.x, a.y);
    for (int i = 1; i <= steps; ++i) {
      const Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
      script.Move(start + 0.03 * i, 0, p.x, p.y);
    }
    script.Up(start + 0.03 * steps + 0.03, 0, b.x, b.y);
  }

  Application app{testing_support::QuietOptions()};
};

TEST_F(DrawRampDemoTest, ADragDrawsARampThatBallsRollAlongAndClearRemovesIt) {
  ASSERT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
  ASSERT_NE(Camera::Main(app), nullptr);
  EXPECT_EQ(Camera::Main(app)->Owner().Tag(), "MainCamera");
  RampDrawer* drawer = app.FindObjectOfType<RampDrawer>();
  BallDropper* dropper = app.FindObjectOfType<BallDropper>();
  ASSERT_NE(drawer, nullptr);
  ASSERT_NE(dropper, nullptr);

  // Down to the right across the drop zone, ending short of the right wall.
  const Vec3 from(-3.8f, 3.0f, 0), to(2.8f, 0.4f, 0);
  ScriptInput script;
  Drag(script, 0.2, from, to);
  script.Tap(8.4, 145, 80);  // the Clear button, 80 reference pixels above the bottom, left of the centre
  Input::Of(app).AddSource(std::make_unique<ScriptInput>(std::move(script)));

  // While the finger is down the stroke shows.
  app.RunFor(0.7);
  const LineRenderer* stroke = app.FindObjectOfType<LineRenderer>();
  ASSERT_NE(stroke, nullptr);
  EXPECT_GE(stroke->points.size(), 2u);
  EXPECT_TRUE(drawer->Ramps().empty());

  app.RunFor(0.6);  // released
  EXPECT_TRUE(stroke->points.empty());
  ASSERT_EQ(drawer->Ramps().size(), 1u);
  SceneObject& ramp = *drawer->Ramps()[0];
  const auto* look = ramp.GetComponent<MeshRenderer>();
  const auto* collider = ramp.GetComponent<MeshCollider>();
  ASSERT_NE(look, nullptr);
  ASSERT_NE(collider, nullptr);
  ASSERT_NE(look->mesh, nullptr);
  EXPECT_EQ(look->shape, MeshShape::Mesh);
  // A straight drag is one piece: one box, its ends where the drag began and ended.
  ASSERT_EQ(look->mesh->VertexCount(), 8u);
  EXPECT_NEAR(look->mesh->Vertices()[0].x, from.x, 0.05f);
  EXPECT_NEAR(look->mesh->Vertices()[3].x, to.x, 0.05f);
  EXPECT_EQ(collider->Indices().size(), 36u);
  auto& probe = ramp.AddComponent<RampProbe>();

  app.RunFor(7.0);
  ASSERT_FALSE(probe.seen.empty()) << "no ball touched the ramp";
  int rolled = 0;
  for (const auto& s : probe.seen) rolled += s.last.x - s.first.x > 1.5f ? 1 : 0;
  EXPECT_GE(rolled, 1) << "a ball rolled along the ramp";
  // Balls that fell off the bottom are gone; the ones in play are all on screen or above it.
  for (SceneObject* ball : dropper->Balls()) EXPECT_GE(ball->GetTransform().Position().y, -9.5f);
  EXPECT_LE(dropper->Balls().size(), 6u);

  app.RunFor(0.5);  // the Clear tap
  EXPECT_TRUE(drawer->Ramps().empty());
  EXPECT_EQ(app.FindObject("Ramp1"), nullptr);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

TEST_F(DrawRampDemoTest, TheThrowButtonLandsABallInTheCup) {
  CupCounter* cup = app.FindObjectOfType<CupCounter>();
  ASSERT_NE(cup, nullptr);
  ScriptInput script;
  script.Tap(0.2, 395, 80);  // the Throw button, right of the centre
  Input::Of(app).AddSource(std::make_unique<ScriptInput>(std::move(script)));
  app.RunFor(3.0);
  EXPECT_EQ(cup->Count(), 1);
  const auto* label = app.FindObject("CupScore")->GetComponent<TextLabel>();
  EXPECT_EQ(label->text, "In the cup: 1");
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

// Draws the scene with a ramp and balls offscreen; writes the picture to
// $PINBALL_SCREENSHOT_DIR/DrawRampDemo.png when that is set.
TEST_F(DrawRampDemoTest, TheRampIsDrawnInItsColourWhereItLies) {
  ScriptInput script;
  Drag(script, 0.2, {-3.8f, 3.0f, 0}, {-0.5f, 1.6f, 0}, 12);
  Drag(script, 1.0, {0.2f, -1.0f, 0}, {3.8f, -3.0f, 0}, 12);
  // A third stroke still being drawn when the picture is taken.
  const Vec2 a = ScreenOf({-3.0f, -4.5f, 0}), b = ScreenOf({1.0f, -5.5f, 0});
  script.Down(2.0, 1, a.x, a.y).Move(2.2, 1, (a.x + b.x) / 2, (a.y + b.y) / 2).Move(2.4, 1, b.x, b.y);
  script.Up(5.0, 1, b.x, b.y);
  Input::Of(app).AddSource(std::make_unique<ScriptInput>(std::move(script)));
  app.RunFor(3.2);
  RampDrawer* drawer = app.FindObjectOfType<RampDrawer>();
  ASSERT_EQ(drawer->Ramps().size(), 2u);

  IgnoreDriverAllocations ignore;  // (made first, so it outlives the window)
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<Renderer> renderer;
  try {
    WindowOptions o;
    o.visible = false;
    o.vsync = false;
    window = GlWindow::Open(o);
    RendererOptions ro;
    ro.fontFolders = {std::filesystem::path(PINBALL_ASSET_DIR) / "fonts"};
    renderer = std::make_unique<Renderer>(window->IsEs(), ro);
  } catch (const RenderError& e) {
    GTEST_SKIP() << "no offscreen GL context: " << e.what();
  }
  renderer->Draw(app, 540, 960);
  int w = 0, h = 0;
  const std::vector<unsigned char> pixels = renderer->ReadPixels(w, h);
  ASSERT_EQ(w, 540);
  // The ramp's front face, half-way along the second stroke: the ramp's blue, lit.
  const Vec2 at = ScreenOf({2.0f, -2.0f + 0.05f, 0});
  const unsigned char* p = &pixels[(static_cast<size_t>(at.y) * w + static_cast<size_t>(at.x)) * 4];
  EXPECT_GT(p[2], p[0] + 60) << "blue: " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  // The stroke in progress, in the line's see-through blue.
  const Vec2 mid = ScreenOf({-1.0f, -5.0f, 0});
  const unsigned char* q = &pixels[(static_cast<size_t>(mid.y) * w + static_cast<size_t>(mid.x)) * 4];
  EXPECT_GT(q[2], q[0] + 40) << "stroke: " << int(q[0]) << " " << int(q[1]) << " " << int(q[2]);
  if (const char* dir = std::getenv("PINBALL_SCREENSHOT_DIR"))
    WritePng((std::filesystem::path(dir) / "DrawRampDemo.png").string(), w, h, pixels);
}

}  // namespace
