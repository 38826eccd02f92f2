/*
 * Checks how anchors, pivots, offsets and sizes become screen rectangles, and how group settings
 * combine down the hierarchy. Each test builds rects under a canvas from the shared fixture, then
 * asks for ScreenRect or an effective group value and compares it with numbers worked out by hand.
 * Screen rectangles have their origin at the bottom-left with y pointing up. Changes to the screen
 * size or to a group are expected to show in the next query, with no frame run in between.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

class LayoutTest : public UiFixture {};

// Compares within a thousandth of a pixel, since the results come from float arithmetic. A failure
// is reported at these lines, so callers that loop over cases set a SCOPED_TRACE to tell which
// case it was.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(LayoutTest, AnchorsPivotAndSizeUnderTheCanvas) {
  struct Case {
    const char* name;
    RectLayout layout;
    UiRect expected;
  };
  // With equal anchors the size is taken as given: the top-right case ends at 540 - 10 and starts
  // 100 further left, at 430. With stretched anchors it is added to the anchored span: 540 - 20
  // gives a width of 520.
  const Case cases[] = {
      {"centred", {}, {220, 430, 100, 100}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}}, {10, 20, 50, 60}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {430, 900, 100, 50}},
      {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20, 520, 920}},
      {"stretched across the top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 880, 540, 80}},
  };
  SceneObject& canvas = MakeCanvas();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UiRect r = MakeRect(canvas, c.name, c.layout).GetComponent<RectTransform>()->ScreenRect();
    ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

TEST_F(LayoutTest, NestedRectsAreRelativeToTheirParent) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& panel = MakeRect(canvas, "Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 300}});
  // A plain object in between (no rect) passes its parent's rectangle through.
  SceneObject& group = scene.CreateObject("Group", &panel.GetTransform());
  SceneObject& right = MakeRect(group, "RightHalf", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // Its anchor is the top-left of RightHalf, (200, 500). The offset moves the pivot to (205, 495),
  // and a top-left pivot puts the bottom edge 10 lower, at 485.
  SceneObject& dot = MakeRect(right, "Dot", {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {10, 10}});
  ExpectRect(right.GetComponent<RectTransform>()->ScreenRect(), 200, 200, 100, 300);
  ExpectRect(dot.GetComponent<RectTransform>()->ScreenRect(), 205, 485, 10, 10);
  EXPECT_TRUE(dot.GetComponent<RectTransform>()->ContainsScreenPoint({210, 490}));
  // This point lies on RightHalf's left edge but 5 pixels left of the dot, so a hit on the parent
  // does not count for the child.
  EXPECT_FALSE(dot.GetComponent<RectTransform>()->ContainsScreenPoint({200, 490}));
}

TEST_F(LayoutTest, CanvasScaleFitsTheReferenceInAnyWindow) {
  struct Case {
    int width, height;
    float scale;
    UiRect centred;  // a 100 x 100 rect at the centre
    UiRect corner;   // 50 x 60 at (10, 20) from the bottom-left
  };
  // The smaller of the two ratios to 540 x 960 wins, so the reference area always fits. For 1920 x
  // 1080 that is min(3.56, 1.125) = 1.125.
  const Case cases[] = {
      {540, 960, 1.0f, {220, 430, 100, 100}, {10, 20, 50, 60}},
      {1080, 1920, 2.0f, {440, 860, 200, 200}, {20, 40, 100, 120}},
      {1920, 1080, 1.125f, {903.75f, 483.75f, 112.5f, 112.5f}, {11.25f, 22.5f, 56.25f, 67.5f}},
  };
  SceneObject& canvas = MakeCanvas();
  auto& centred = *MakeRect(canvas, "Centred").GetComponent<RectTransform>();
  auto& corner =
      *MakeRect(canvas, "Corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}}).GetComponent<RectTransform>();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    input.SetScreenSize(c.width, c.height);
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->ScaleFactor(), c.scale);
    ExpectRect(centred.ScreenRect(), c.centred.x, c.centred.y, c.centred.width, c.centred.height);
    ExpectRect(corner.ScreenRect(), c.corner.x, c.corner.y, c.corner.width, c.corner.height);
    // Size stays in reference pixels whatever the scale, unlike ScreenRect.
    EXPECT_NEAR(corner.Size().x, 50.0f, 1e-3f);
  }
}

TEST_F(LayoutTest, GroupsMultiplyAlphaAndAnyOffFlagWins) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& outer = MakeRect(canvas, "Outer");
  SceneObject& inner = MakeRect(outer, "Inner");
  SceneObject& leaf = MakeRect(inner, "Leaf");
  auto& g1 = outer.AddComponent<UiGroup>();
  auto& g2 = inner.AddComponent<UiGroup>();
  g1.alpha = 0.5f;
  g2.alpha = 0.4f;
  EXPECT_FLOAT_EQ(EffectiveAlpha(leaf), 0.2f);
  EXPECT_FLOAT_EQ(EffectiveAlpha(outer), 0.5f);
  EXPECT_TRUE(EffectivelyInteractable(leaf));
  EXPECT_TRUE(EffectivelyBlocksInput(leaf));

  // The two flags are cleared on different levels: the leaf is affected by both, while outer
  // ignores the group below it.
  g1.interactable = false;
  g2.blocksInput = false;
  EXPECT_FALSE(EffectivelyInteractable(leaf));
  EXPECT_FALSE(EffectivelyBlocksInput(leaf));
  EXPECT_TRUE(EffectivelyBlocksInput(outer));

  g1.SetEnabled(false);  // a disabled group has no effect
  EXPECT_FLOAT_EQ(EffectiveAlpha(leaf), 0.4f);
  EXPECT_TRUE(EffectivelyInteractable(leaf));
}

}  // namespace
}  // namespace ui_test
