// The example scenes as a player meets them: each runs for a few seconds without an error or a
// warning, and the gallery's buttons and every example's Back button move between them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_types.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

class ExamplesTest : public ::testing::Test {
 protected:
  ExamplesTest() {
    app::RegisterGameTypes(TypeRegistry::Of(app));
    UseAssetFolder(app, PINBALL_ASSET_DIR, app::kExamplesBuildFile);
    Input::Of(app).SetScreenSize(540, 960);
  }

  // The one scene that is open, by name.
  std::string OpenScene() {
    const auto scenes = app.Scenes().LoadedScenes();
    return scenes.size() == 1 ? scenes[0]->Name() : "(" + std::to_string(scenes.size()) + " scenes)";
  }

  // Taps the middle of the named UI object, then lets the load happen.
  void TapOn(const std::string& objectName) {
    SceneObject* object = app.FindObject(objectName);
    ASSERT_NE(object, nullptr) << objectName;
    const Vec2 at = object->GetComponent<RectTransform>()->ScreenRect().Center();
    auto script = std::make_unique<ScriptInput>();
    const double now = app.GetTime().time;
    script->Tap(now + 0.05, at.x, at.y);
    Input::Of(app).AddSource(std::move(script));
    app.RunFor(0.5);
  }

  size_t Complaints() { return app.GetLog().Count(LogLevel::Error) + app.GetLog().Count(LogLevel::Warning); }

  Application app{testing_support::QuietOptions()};
};

TEST_F(ExamplesTest, EveryExamplePlaysThreeSecondsWithoutAComplaint) {
  for (const auto& entry : app.Scenes().Build()) {
    app.Scenes().LoadScene(entry.name);
    app.RunFor(3.0);
    EXPECT_EQ(OpenScene(), entry.name);
    EXPECT_EQ(Complaints(), 0u) << entry.name;
  }
  EXPECT_GE(app.Scenes().SceneCountInBuild(), 3);
}

TEST_F(ExamplesTest, TheGalleryOpensEachExampleAndBackReturnsToIt) {
  app.Scenes().LoadScene("KitGallery");
  app.RunFor(0.5);
  ASSERT_EQ(OpenScene(), "KitGallery");
  // Every example but the gallery itself has its button, named after the scene.
  std::vector<std::string> examples;
  for (const auto& entry : app.Scenes().Build())
    if (entry.name != "KitGallery") examples.push_back(entry.name);
  ASSERT_GE(examples.size(), 2u);
  for (const std::string& example : examples) {
    TapOn(example + "Button");
    EXPECT_EQ(OpenScene(), example);
    TapOn("BackButton");
    EXPECT_EQ(OpenScene(), "KitGallery");
  }
  EXPECT_EQ(Complaints(), 0u);
}

}  // namespace
