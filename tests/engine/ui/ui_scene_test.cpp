// UI written in a scene file: the registered types and their settings, and a designer-wired button that turns
// the carousel.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/json_scene_source.h"
#include "engine/data/resources.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/temp_dir.h"

namespace ui_test {
namespace {

// The tests compute with these numbers, so a change here has to be carried over to the expected
// rectangle, tap point, colour and panel spacing below.
constexpr const char* kScene = R"({"objects": [
  {"id": "canvas", "name": "Menu", "components": [
     {"type": "Canvas", "sortingOrder": 3, "referenceResolution": [540, 960]},
     {"type": "UiGroup", "alpha": 0.5, "interactable": true, "blocksInput": true}],
   "children": [
     {"id": "carousel", "name": "Carousel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [0, 300]},
        {"type": "ScrollSnap", "snapDuration": 0.2, "swipeThreshold": 80}],
      "children": [
        {"name": "Content", "components": [{"type": "RectTransform"}],
         "children": [
           {"name": "Page1", "components": [{"type": "RectTransform", "sizeDelta": [540, 300]}]},
           {"name": "Page2", "components": [{"type": "RectTransform", "sizeDelta": [540, 300]}]}]}]},
     {"name": "Next", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "anchoredPosition": [-20, 20], "sizeDelta": [200, 80]},
        {"type": "Image", "color": "#ff0000", "cornerRadius": 12},
        {"type": "Button", "onClick": [{"target": "carousel", "component": "ScrollSnap", "operation": "NextPanel"}]}],
      "children": [
        {"name": "Caption", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "TextLabel", "text": "<b>Next</b>", "fontSize": 28, "color": [1, 1, 1],
            "alignment": "Left", "bold": true}]}]}]}
]})";

class UiSceneTest : public UiFixture {
 protected:
  testing_support::TempDir assets;

  // The ASSERT at the end leaves only this method when it fails, so a caller has to wrap the call
  // in ASSERT_NO_FATAL_FAILURE to stop as well.
  void Load() {
    std::filesystem::create_directories(assets.Path() / "scenes");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the load starts.
    std::ofstream(assets.File("scenes/Menu.json")) << kScene;
    Resources::Of(app).SetAssetDir(assets.Path());
    app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
    app.Scenes().SetBuild({{"scenes/Menu.json", "Menu"}});
    auto op = app.Scenes().LoadScene(0);
    Frame();
    ASSERT_FALSE(op->failed) << op->error;
  }
};

TEST_F(UiSceneTest, ADesignedMenuLoadsDrawsAndClicks) {
  ASSERT_NO_FATAL_FAILURE(Load());
  SceneObject* next = app.FindObject("Next");
  ASSERT_NE(next, nullptr);
  // The anchor (1, 0) is the screen's corner at (540, 0), and the offset (-20, 20) puts the pivot
  // at (520, 20). The pivot is the rectangle's own right lower corner, so it starts at x = 520 -
  // 200 = 320.
  EXPECT_EQ(next->GetComponent<RectTransform>()->ScreenRect(), (UiRect{320, 20, 200, 80}));
  const TextLabel* caption = app.FindObject("Caption")->GetComponent<TextLabel>();
  EXPECT_EQ(caption->alignment, TextAlign::Left);
  EXPECT_TRUE(caption->bold);

  const auto items = ui.BuildDrawList();
  // Only the button's image and its caption draw anything. The fatal check protects the indexing
  // below.
  ASSERT_EQ(items.size(), 2u);
  // The image is opaque red; the 0.5 is the alpha of the UiGroup on the canvas above it.
  EXPECT_EQ(items[0].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(items[0].sortingOrder, 3);
  EXPECT_EQ(items[1].runs.at(0).text, "Next");

  auto* carousel = app.FindObject("Carousel")->GetComponent<ScrollSnap>();
  ASSERT_EQ(carousel->PanelCount(), 2);
  EXPECT_FLOAT_EQ(carousel->PanelSpacing(), 540.0f);
  // The middle of the button: 320 + 200 / 2 and 20 + 80 / 2.
  Tap({420, 60});
  // The exact position compared below is reached only once the 0.2 second snap is over.
  app.RunFrames(20);
  EXPECT_EQ(carousel->CurrentIndex(), 1);
  EXPECT_FLOAT_EQ(carousel->ScrollPosition(), 540.0f);
}

}  // namespace
}  // namespace ui_test
