// The tutorial of the first level, on the level scene loaded from its file: every tap a player makes to play
// moves it on (the first one starts it, the next ones walk through its steps and close it), so it never holds
// up the game; taps on the flippers still swing them meanwhile.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_types.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "gameplay/flippers/flipper.h"
#include "kit/tutorial/orv_tutorial_controller.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

class TutorialLevelTest : public ::testing::Test {
 protected:
  TutorialLevelTest() {
    app::RegisterGameTypes(TypeRegistry::Of(app));
    UseAssetFolder(app, PINBALL_ASSET_DIR);
    Input::Of(app).SetScreenSize(540, 960);
    app.Scenes().LoadScene("TutorialLevel0");
    app.RunFor(0.2);
  }

  SceneObject& Find(const std::string& name) {
    for (Scene* scene : app.Scenes().LoadedScenes())
      for (const auto& object : scene->Objects())
        if (object->Name() == name) return *object;
    ADD_FAILURE() << "no object " << name;
    return *app.Scenes().LoadedScenes()[0]->Objects()[0];
  }
  void TapAt(Vec2 at) {
    auto script = std::make_unique<ScriptInput>();
    script->Tap(app.GetTime().time + 0.02, at.x, at.y);
    Input::Of(app).AddSource(std::move(script));
    app.RunFor(0.1);
  }

  Application app{testing_support::QuietOptions()};
};

TEST_F(TutorialLevelTest, EveryTapThatPlaysMovesTheTutorialOn) {
  SceneObject& tutorial = Find("Tutorial");
  auto& controller = *tutorial.GetComponent<OrvTutorialController>();
  SceneObject& marker = Find("Marker");
  ASSERT_TRUE(tutorial.ActiveSelf());
  EXPECT_EQ(controller.Index(), -1);

  TapAt({270, 900});  // the tap that starts the level, far from the flippers
  EXPECT_EQ(controller.Index(), 0);
  EXPECT_EQ(&marker.GetTransform().Parent()->Owner(), &Find("FlipperMarker"));

  TapAt({140, 160});  // on the left flipper
  EXPECT_EQ(controller.Index(), 1);
  EXPECT_EQ(&marker.GetTransform().Parent()->Owner(), &Find("GoalMarker"));
  bool swung = false;
  for (SceneObject* object : app.FindObjectsWithTag(Flipper::kTag))
    swung = swung || !object->GetComponent<Flipper>()->IsAtRest();
  EXPECT_TRUE(swung);

  TapAt({400, 160});
  EXPECT_EQ(controller.Index(), 2);
  EXPECT_EQ(controller.LastInfoText(), "That's it. Have fun!");
  TapAt({140, 160});
  EXPECT_FALSE(tutorial.ActiveSelf());
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error) + app.GetLog().Count(LogLevel::Warning), 0u);
}

TEST_F(TutorialLevelTest, ATapAboveTheFlippersDuringTheFirstStepClosesIt) {
  SceneObject& tutorial = Find("Tutorial");
  TapAt({270, 900});
  ASSERT_EQ(tutorial.GetComponent<OrvTutorialController>()->Index(), 0);
  TapAt({270, 700});
  EXPECT_FALSE(tutorial.ActiveSelf());
}

}  // namespace
