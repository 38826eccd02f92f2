// The swipe example scene, loaded from its file with every game type registered: scripted drags show
// their direction and vector in the labels and steer the block; a swipe begun on the button shows nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "app/game_types.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "examples/swipe/swipe_readout.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

class SwipeDemoTest : public ::testing::Test {
 protected:
  SwipeDemoTest() {
    app::RegisterGameTypes(TypeRegistry::Of(app));
    UseAssetFolder(app, PINBALL_ASSET_DIR, app::kExamplesBuildFile);
    Input::Of(app).SetScreenSize(540, 960);
    app.Scenes().LoadScene("SwipeDemo");
    app.RunFrames(1);
  }

  std::string Text(const std::string& object) {
    SceneObject* o = app.FindObject(object);
    return o && o->GetComponent<TextLabel>() ? o->GetComponent<TextLabel>()->text : "(no label " + object + ")";
  }
  float BlockX() { return app.FindObject("Block")->GetTransform().Position().x; }

  // A one-finger drag from `from` to `to` in `steps` moves two frames apart, starting now.
  void Drag(Vec2 from, Vec2 to, int steps = 10) {
    ScriptInput script;
    const double start = app.GetTime().time + 0.05;
    script.Down(start, 0, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
      const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      script.Move(start + 2.0 * testing_support::kFrame * i, 0, p.x, p.y);
    }
    script.Up(start + 2.0 * testing_support::kFrame * (steps + 1), 0, to.x, to.y);
    Input::Of(app).AddSource(std::make_unique<ScriptInput>(std::move(script)));
    app.RunFor(0.1 + 2.0 * testing_support::kFrame * (steps + 2));
  }

  Application app{testing_support::QuietOptions()};
};

TEST_F(SwipeDemoTest, DragsShowTheirSwipeAndSteerTheBlockAndASwipeFromTheButtonIsIgnored) {
  ASSERT_NE(app.FindObjectOfType<SwipeReadout>(), nullptr);
  EXPECT_EQ(Text("Direction"), "Direction: None");
  const float startX = BlockX();

  Drag({100, 600}, {300, 620});
  EXPECT_EQ(Text("Direction"), "Direction: Right");
  EXPECT_EQ(Text("Vector").rfind("Vector: (-200, -20) in ", 0), 0u) << Text("Vector");
  const float right = BlockX();
  EXPECT_GT(right, startX + 0.5f);              // the drag went right, so did the block
  EXPECT_EQ(Text("AxisValue"), "Axis: +0.00");  // released: no movement, no axis

  Drag({400, 500}, {380, 800});
  EXPECT_EQ(Text("Direction"), "Direction: Up");
  EXPECT_EQ(Text("Vector").rfind("Vector: (20, -300) in ", 0), 0u) << Text("Vector");
  EXPECT_LT(BlockX(), right);  // a little left

  // From the button, up the screen and off it: neither detector's label changes; the status says why.
  const SwipeReadout& readout = *app.FindObjectOfType<SwipeReadout>();
  const int directions = readout.DirectionSwipes(), vectors = readout.VectorSwipes();
  const Vec2 button = app.FindObject("UiButton")->GetComponent<RectTransform>()->ScreenRect().Center();
  Drag(button, button + Vec2(-200, 400));
  EXPECT_EQ(Text("Direction"), "Direction: Up");
  EXPECT_EQ(Text("Vector").rfind("Vector: (20, -300) in ", 0), 0u) << Text("Vector");
  EXPECT_EQ(Text("Status"), "Began on the button: this swipe is ignored");
  EXPECT_EQ(readout.DirectionSwipes(), directions);
  EXPECT_EQ(readout.VectorSwipes(), vectors);

  // The block never leaves the screen.
  Drag({20, 500}, {520, 500}, 20);
  EXPECT_LE(BlockX(), 3.6f);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error) + app.GetLog().Count(LogLevel::Warning), 0u);
}

}  // namespace
