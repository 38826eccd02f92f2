// The runner example scene, loaded from its file with every game type registered: a scripted drag on the
// joystick steers the runner and the car, the runner animates, the buttons play its animations, and the
// picture shows the pad's thumb where the finger holds it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/game_types.h"
#include "character/control/ohc_character_animation_controller.h"
#include "character/control/ohc_joystick_steer_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/data/json_scene_source.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/ui/joystick.h"
#include "tests/support/driver_allocations.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

using testing_support::IgnoreDriverAllocations;

float Heading(const Transform& t) {
  const Vec3 f = t.Forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}

class RunnerDemoTest : public ::testing::Test {
 protected:
  // The pad's centre on the 540 x 960 screen; its thumb travels 80 pixels.
  const Vec2 pad{150, 160};

  RunnerDemoTest() {
    app::RegisterGameTypes(TypeRegistry::Of(app));
    Resources::Of(app).SetAssetDir(PINBALL_ASSET_DIR);
    app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
    app.Scenes().SetBuild({{"examples/RunnerDemo.json", "RunnerDemo"}});
    app.Scenes().LoadScene("RunnerDemo");
    app.RunFrames(1);
  }

  SceneObject& Runner() { return *app.FindObject("Runner"); }
  SceneObject& Car() { return *app.FindObject("Car"); }
  void Play(ScriptInput script) { Input::Of(app).AddSource(std::make_unique<ScriptInput>(std::move(script))); }
  size_t Complaints() { return app.GetLog().Count(LogLevel::Error) + app.GetLog().Count(LogLevel::Warning); }

  Application app{testing_support::QuietOptions()};
};

TEST_F(RunnerDemoTest, ADragOnThePadSteersTheRunnerAndTheCar) {
  ASSERT_EQ(Complaints(), 0u);
  ASSERT_NE(Camera::Main(app), nullptr);
  auto* animation = Runner().GetComponent<OhcCharacterAnimationController>();
  ASSERT_NE(animation, nullptr);
  Animator* animator = animation->Animator();
  ASSERT_NE(animator, nullptr);
  Joystick* joystick = app.FindObjectOfType<Joystick>();
  ASSERT_NE(joystick, nullptr);
  ASSERT_NE(Car().GetComponent<OhcJoystickSteerController>(), nullptr);

  // With no input the runner runs straight ahead and the car drives straight on.
  app.RunFor(0.5);
  const Vec3 runnerStart = Runner().GetTransform().Position();
  EXPECT_GT(runnerStart.z, 3.0f);
  EXPECT_NEAR(Heading(Runner().GetTransform()), 0.0f, 1e-3);
  EXPECT_NEAR(Heading(Car().GetTransform()), 0.0f, 1e-3);
  EXPECT_TRUE(animator->IsInState("Run"));
  EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 2.5f);

  // Hold the pad half-way to the right for a second: both turn right, the runner by 100 * 0.5 degrees.
  ScriptInput script;
  script.Down(0.6, 0, pad.x, pad.y).Move(0.65, 0, pad.x + 40, pad.y).Up(1.65, 0, pad.x + 40, pad.y);
  Play(std::move(script));
  app.RunFor(0.2);
  EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.5f);
  app.RunFor(1.1);
  EXPECT_FALSE(joystick->IsHeld());
  const float turned = Heading(Runner().GetTransform());
  EXPECT_NEAR(turned, 50.0f, 2.0f);
  EXPECT_GT(Heading(Car().GetTransform()), 40.0f);
  EXPECT_GT(Runner().GetTransform().Position().x, runnerStart.x + 1.0f);
  // Let go: it runs on along its new heading.
  const Vec3 before = Runner().GetTransform().Position();
  app.RunFor(0.5);
  EXPECT_NEAR(Heading(Runner().GetTransform()), turned, 1e-3);
  EXPECT_NEAR(glm::length(Runner().GetTransform().Position() - before), 7.0f * 0.5f, 0.05f);
  // The camera stays behind the runner, which stays on screen.
  const Vec3 onScreen = Camera::Main(app)->WorldToScreenPoint(Runner().GetTransform().Position());
  EXPECT_GT(onScreen.x, 0.0f);
  EXPECT_LT(onScreen.x, 540.0f);
  EXPECT_GT(onScreen.z, 0.0f);
  EXPECT_EQ(Complaints(), 0u);
}

TEST_F(RunnerDemoTest, TheButtonsPlayTheRunnersAnimationsAndThePadClicksNone) {
  Animator* animator = Runner().GetComponent<OhcCharacterAnimationController>()->Animator();
  ScriptInput script;
  script.Tap(0.3, 431, 162);  // Jump, at the bottom right
  // A drag from the pad across the Cheer button clicks nothing.
  script.Down(1.0, 0, pad.x, pad.y).Move(1.1, 0, 430, 88).Up(1.2, 0, 430, 88);
  Play(std::move(script));
  app.RunFor(0.35);
  EXPECT_TRUE(animator->IsInState("Jump"));
  app.RunFor(0.6);  // the jump ends and the runner runs on
  EXPECT_TRUE(animator->IsInState("Run"));
  app.RunFor(0.5);  // a click on Cheer would show its spin now
  EXPECT_TRUE(animator->IsInState("Run"));
  EXPECT_EQ(Complaints(), 0u);
}

TEST_F(RunnerDemoTest, ThePictureShowsThePadWithItsThumbWhereTheFingerHoldsIt) {
  ScriptInput script;
  script.Down(0.2, 0, pad.x, pad.y).Move(0.3, 0, pad.x, pad.y + 60).Up(5.0, 0, pad.x, pad.y + 60);
  Play(std::move(script));
  app.RunFor(0.6);

  [[maybe_unused]] IgnoreDriverAllocations ignore;  // (made first, so it outlives the window)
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
  auto at = [&](Vec2 p) { return &pixels[(static_cast<size_t>(p.y) * w + static_cast<size_t>(p.x)) * 4]; };
  // The thumb (near white) sits 60 pixels above the centre; the centre shows the darker pad.
  const unsigned char* thumb = at(pad + Vec2(0, 60));
  EXPECT_GT(thumb[0], 220);
  EXPECT_GT(thumb[1], 220);
  EXPECT_GT(thumb[2], 220);
  const unsigned char* centre = at(pad + Vec2(0, -20));
  EXPECT_LT(centre[0], 150) << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
}

}  // namespace
