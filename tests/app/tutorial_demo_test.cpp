// The tutorial overlay example scene, loaded from its file with every game type registered: the tour walks
// through the three menu buttons (found by target, by id, and one that ends its own step), closes after its
// last text, comes back with "Take the tour again", and a tap outside a marked button ends it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "app/game_types.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "kit/tutorial/orv_tutorial_controller.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

class TutorialDemoTest : public ::testing::Test {
 protected:
  TutorialDemoTest() {
    app::RegisterGameTypes(TypeRegistry::Of(app));
    UseAssetFolder(app, PINBALL_ASSET_DIR, app::kExamplesBuildFile);
    Input::Of(app).SetScreenSize(540, 960);
    app.Scenes().LoadScene("TutorialDemo");
    app.RunFor(0.5);
    tour = &Find("Tour");
  }

  // The first object of that name, active or not.
  SceneObject& Find(const std::string& name) {
    for (Scene* scene : app.Scenes().LoadedScenes())
      for (const auto& object : scene->Objects())
        if (object->Name() == name) return *object;
    ADD_FAILURE() << "no object " << name;
    return *app.Scenes().LoadedScenes()[0]->Objects()[0];
  }
  // A tap at a screen point, then time for it to arrive.
  void TapAt(Vec2 at) {
    auto script = std::make_unique<ScriptInput>();
    script->Tap(app.GetTime().time + 0.05, at.x, at.y);
    Input::Of(app).AddSource(std::move(script));
    app.RunFor(0.3);
  }
  void TapOn(const std::string& name) { TapAt(Find(name).GetComponent<RectTransform>()->ScreenRect().Center()); }

  OrvTutorialController& Tour() { return *tour->GetComponent<OrvTutorialController>(); }
  std::string Info() { return Find("Info").GetComponent<TextLabel>()->Text(); }
  SceneObject* MarkerParent() { return &Find("Marker").GetTransform().Parent()->Owner(); }
  size_t Complaints() { return app.GetLog().Count(LogLevel::Error) + app.GetLog().Count(LogLevel::Warning); }

  Application app{testing_support::QuietOptions()};
  SceneObject* tour = nullptr;
};

TEST_F(TutorialDemoTest, TheTourWalksThroughTheMenuAndComesBack) {
  EXPECT_EQ(Info(), "Three buttons, one step each.\nPress OK to begin.");
  EXPECT_FALSE(Find("Marker").ActiveSelf());

  TapOn("OkButton");
  EXPECT_EQ(Info(), "Play starts a game.\nTap it to go on.");
  EXPECT_TRUE(Find("Marker").ActiveSelf());
  EXPECT_EQ(MarkerParent(), &Find("PlayMarker"));
  TapOn("PlayButton");
  EXPECT_EQ(Info(), "The shop, found by its id.\nTap it to go on.");
  EXPECT_EQ(MarkerParent(), &Find("ShopMarker"));
  TapOn("ShopButton");
  EXPECT_EQ(Info(), "Settings ends its step itself:\nits click completes the item.");
  EXPECT_EQ(MarkerParent(), &Find("SettingsMarker"));
  // This step does not watch taps: one in the header neither closes nor ends it.
  TapAt({270, 880});
  EXPECT_TRUE(tour->ActiveSelf());
  EXPECT_EQ(Tour().Index(), 2);
  TapOn("SettingsButton");
  EXPECT_EQ(Info(), "That was the whole menu.\nPress OK to close the tour.");
  EXPECT_FALSE(Find("Marker").ActiveSelf());
  TapOn("OkButton");
  EXPECT_FALSE(tour->ActiveSelf());
  EXPECT_EQ(&Find("InfoPanel").GetTransform().Parent()->Owner(), &Find("PanelHome"));

  // Again, from the first step; a tap outside the marked button ends it.
  TapOn("RestartTourButton");
  EXPECT_TRUE(tour->ActiveSelf());
  EXPECT_EQ(Tour().Index(), -1);
  TapOn("OkButton");
  EXPECT_EQ(Tour().Index(), 0);
  TapOn("ShopButton");
  EXPECT_FALSE(tour->ActiveSelf());
  EXPECT_EQ(Complaints(), 0u);
}

TEST_F(TutorialDemoTest, SkipClosesTheTourAtAnyTime) {
  TapOn("SkipButton");
  EXPECT_FALSE(tour->ActiveSelf());
  TapOn("RestartTourButton");
  TapOn("OkButton");
  TapOn("SkipButton");
  EXPECT_FALSE(tour->ActiveSelf());
  EXPECT_FALSE(Find("Marker").ActiveSelf());
  EXPECT_EQ(Complaints(), 0u);
}

}  // namespace
