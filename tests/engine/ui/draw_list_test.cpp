/*
 * Builds small canvases and checks the list that BuildDrawList makes of them: items from back to
 * front, with colours, sizes and rectangles already resolved for the screen. The objects come from
 * the fixture's helpers, and later items in the list draw over earlier ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

class DrawListTest : public UiFixture {};

TEST_F(DrawListTest, CanvasesDrawByOrderThenSceneOrderAndChildrenAfterParents) {
  // Front is made first although it draws last, so creation order alone can't produce the expected
  // result.
  SceneObject& front = MakeCanvas(2, "Front");
  SceneObject& back = MakeCanvas(0, "Back");
  SceneObject& middle = MakeCanvas(0, "Middle");  // same order as Back, later in the scene
  MakeRect(front, "F").AddComponent<Image>().color = Color(1, 0, 0);
  SceneObject& b = MakeRect(back, "B");
  b.AddComponent<Image>().color = Color(0, 1, 0);
  MakeRect(b, "BLabel").AddComponent<TextLabel>().SetText("hi");
  MakeRect(b, "BChild").AddComponent<Image>().color = Color(0, 0, 1);
  MakeRect(middle, "M").AddComponent<Image>().color = Color(1, 1, 0);

  std::vector<std::string> order;
  for (const auto& item : ui.BuildDrawList()) {
    if (item.kind == UiDrawItem::Text) {
      order.push_back("text:" + item.runs.at(0).text);
    } else {
      // Each image has its own pure colour, so its three channels serve as its name: "010" is B
      // and "100" is F.
      order.push_back(std::to_string(int(item.color.r)) + std::to_string(int(item.color.g)) +
                      std::to_string(int(item.color.b)));
    }
  }
  // B comes first, then its children in sibling order, then the later canvas of the same order,
  // and the canvas of order 2 at the end.
  EXPECT_EQ(order, (std::vector<std::string>{"010", "text:hi", "001", "110", "100"}));
}

TEST_F(DrawListTest, GroupAlphaMultipliesColoursAndHiddenThingsAreLeftOut) {
  input.SetScreenSize(1080, 1920);  // canvas scale 2
  SceneObject& canvas = MakeCanvas();
  canvas.AddComponent<UiGroup>().alpha = 0.5f;
  SceneObject& panel = MakeRect(canvas, "Panel", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}});
  Image& image = panel.AddComponent<Image>();
  image.color = Color(1, 1, 1, 0.8f);
  image.cornerRadius = 6;
  auto& label = MakeRect(panel, "Label").AddComponent<TextLabel>();
  // The tags split the text into three runs: a plain one, one with its own colour and one with its
  // own size.
  label.SetText("a<color=#FF0000>b</color><size=+4>c</size>");
  label.fontSize = 20;
  label.color = Color(0, 0, 1, 1);
  label.alignment = TextAlign::Left;
  SceneObject& hidden = MakeRect(canvas, "Hidden");
  hidden.AddComponent<Image>();
  hidden.SetActive(false);
  MakeRect(canvas, "Clear").AddComponent<Image>().color = Color::Clear();
  SceneObject& faded = MakeRect(canvas, "Faded");
  faded.AddComponent<Image>();
  faded.AddComponent<UiGroup>().alpha = 0;

  const auto items = ui.BuildDrawList();
  // The panel and its label remain. The inactive object, the fully clear image and the image in a
  // group of alpha 0 yield no item.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, UiDrawItem::Rect);
  // Position and size double with the canvas scale: 10 becomes 20, and 100 x 50 becomes 200 x 100.
  EXPECT_EQ(items[0].rect, (UiRect{20, 20, 200, 100}));
  // The image's 0.8 times the 0.5 of the group on the canvas above it.
  EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(items[0].cornerRadius, 12.0f);

  const UiDrawItem& text = items[1];
  EXPECT_EQ(text.kind, UiDrawItem::Text);
  // The label's 20 times the canvas scale of 2.
  EXPECT_FLOAT_EQ(text.fontSize, 40.0f);
  EXPECT_EQ(text.alignment, TextAlign::Left);
  ASSERT_EQ(text.runs.size(), 3u);
  EXPECT_EQ(text.runs[0].color, Color(0, 0, 1, 0.5f));  // the label's colour
  EXPECT_EQ(text.runs[1].color, Color(1, 0, 0, 0.5f));  // the tag's
  EXPECT_FLOAT_EQ(text.runs[2].size, 48.0f);            // (20 + 4) reference px at scale 2

  canvas.SetActive(false);
  EXPECT_TRUE(ui.BuildDrawList().empty());
}

}  // namespace
}  // namespace ui_test
