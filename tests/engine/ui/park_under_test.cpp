/*
 * Checks moving a rect under another one so that its pivot lands on the target's pivot while its
 * size stays the same. ParkUnder is called with a target rect or with the canvas object, and the
 * tests then read the parent, the anchors and the resulting screen rectangle. The moved rect
 * starts out stretched, so keeping its size means its layout values have to be rewritten and not
 * just carried over. A refused target must leave the parent and layout as they were and log an
 * error.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

class ParkUnderTest : public UiFixture {
 protected:
  // Members are initialised in declaration order, and each object here is built under the one
  // before it, so this order must be kept.
  SceneObject& canvas = MakeCanvas();
  // A 200 x 100 panel stretched across the bottom of a 300 x 200 home rect at the bottom-left.
  SceneObject& home = MakeRect(canvas, "Home", {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {300, 200}});
  // The width comes from the parent: 300 - 100 = 200. Under a new parent the same sizeDelta would
  // give another width. The pivot is the middle of the bottom edge.
  SceneObject& panel = MakeRect(home, "Panel", {{0, 0}, {1, 0}, {0.5f, 0}, {5, 10}, {-100, 100}});
  RectTransform& rect = *panel.GetComponent<RectTransform>();
  size_t Errors() { return app.GetLog().Count(LogLevel::Error); }
};

TEST_F(ParkUnderTest, PivotLandsOnTheTargetsPivotAndTheSizeStays) {
  struct Case {
    const char* name;
    RectLayout point;
    Vec2 expectedPivotOnScreen;
  };
  // The second point is anchored at the screen's top-left, (0, 960), so its offset puts the pivot
  // at (100, 860). The third is 500 wide, which must not widen the panel.
  const Case cases[] = {
      {"centred point", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}}, {270, 480}},
      {"point pivoted at its top-left", {{0, 1}, {0, 1}, {0, 1}, {100, -100}, {60, 20}}, {100, 860}},
      {"stretched point pivoted at its bottom", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-40, 80}}, {270, 50}},
  };
  ASSERT_NEAR(rect.ScreenRect().width, 200.0f, 1e-3f);
  // The panel is not put back between cases: the first starts from the stretched layout under
  // home, the later ones from the point before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& point = MakeRect(canvas, c.name, c.point);
    const Vec2 pivot = rect.pivot;
    ASSERT_TRUE(rect.ParkUnder(*point.GetComponent<RectTransform>()));
    EXPECT_EQ(panel.GetTransform().Parent(), &point.GetTransform());
    // Both anchors collapse onto the target's pivot, so with a zero anchoredPosition the two
    // pivots coincide. The panel's own pivot is left alone.
    EXPECT_EQ(rect.anchorMin, c.point.pivot);
    EXPECT_EQ(rect.anchorMax, c.point.pivot);
    EXPECT_EQ(rect.anchoredPosition, Vec2(0.0f));
    EXPECT_EQ(rect.pivot, pivot);
    const UiRect r = rect.ScreenRect();
    EXPECT_NEAR(r.width, 200.0f, 1e-3f);
    EXPECT_NEAR(r.height, 100.0f, 1e-3f);
    EXPECT_NEAR(r.x + r.width * pivot.x, c.expectedPivotOnScreen.x, 1e-3f);
    EXPECT_NEAR(r.y + r.height * pivot.y, c.expectedPivotOnScreen.y, 1e-3f);
  }
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(ParkUnderTest, TheSizeStaysInReferencePixelsOnABiggerScreen) {
  input.SetScreenSize(1080, 1920);
  SceneObject& point = MakeRect(canvas, "Point", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {10, 10}});
  ASSERT_TRUE(rect.ParkUnder(*point.GetComponent<RectTransform>()));
  // Size is in reference pixels; on this screen, at scale 2, the panel covers 400 x 200 screen
  // pixels.
  EXPECT_NEAR(rect.Size().x, 200.0f, 1e-3f);
  EXPECT_NEAR(rect.Size().y, 100.0f, 1e-3f);
  // The point's pivot is its top-right corner, 10 reference pixels (20 screen pixels) in from the screen's.
  const UiRect r = rect.ScreenRect();
  EXPECT_NEAR(r.x + r.width * rect.pivot.x, 1060.0f, 1e-3f);
  EXPECT_NEAR(r.y + r.height * rect.pivot.y, 1900.0f, 1e-3f);
}

TEST_F(ParkUnderTest, TransformKeepsItsWorldScaleWithZeroLocalPositionAndRotation) {
  home.GetTransform().SetLocalScale(Vec3(2.0f));
  panel.GetTransform().SetLocalPosition({3, 4, 5});
  panel.GetTransform().SetLocalRotation(Euler({0, 0, 30}));
  SceneObject& point = MakeRect(canvas, "Point");
  point.GetTransform().SetLocalScale(Vec3(4.0f));
  point.GetTransform().SetLocalRotation(Euler({0, 0, 45}));
  ASSERT_TRUE(rect.ParkUnder(*point.GetComponent<RectTransform>()));
  EXPECT_EQ(panel.GetTransform().LocalPosition(), Vec3(0.0f));
  EXPECT_TRUE(ApproximatelyEqual(panel.GetTransform().LocalRotation(), kIdentityRotation));
  // The panel inherits a scale of 2 from home. Under a point scaled by 4 its local scale has to
  // become 0.5 to keep that, while its own 30 degree turn is dropped.
  const Vec3 scale = panel.GetTransform().LossyScale();
  EXPECT_NEAR(scale.x, 2.0f, 1e-4f);
  EXPECT_NEAR(scale.y, 2.0f, 1e-4f);
}

TEST_F(ParkUnderTest, UnderACanvasThePivotGoesToTheScreensCentre) {
  // A canvas is passed as a scene object, and its centre serves as the target pivot. The panel's
  // bottom edge therefore sits at 480, not its middle.
  ASSERT_TRUE(rect.ParkUnder(canvas));
  EXPECT_EQ(panel.GetTransform().Parent(), &canvas.GetTransform());
  EXPECT_EQ(rect.anchorMin, Vec2(0.5f, 0.5f));
  const UiRect r = rect.ScreenRect();
  EXPECT_NEAR(r.x + r.width * rect.pivot.x, 270.0f, 1e-3f);
  EXPECT_NEAR(r.y + r.height * rect.pivot.y, 480.0f, 1e-3f);
}

TEST_F(ParkUnderTest, RefusedTargetsChangeNothingAndAreLogged) {
  Scene& other = app.Scenes().CreateScene("Other");
  SceneObject& otherCanvas = other.CreateObject("OtherCanvas");
  otherCanvas.AddComponent<Canvas>();
  SceneObject& foreign = other.CreateObject("Foreign", &otherCanvas.GetTransform());
  foreign.AddComponent<RectTransform>();
  // Parking the panel under its own child would make a loop in the hierarchy.
  SceneObject& child = MakeRect(panel, "Child");
  struct Case {
    const char* name;
    RectTransform* target;
    const char* reason;
  };
  const Case cases[] = {
      {"another scene", foreign.GetComponent<RectTransform>(), "another scene"},
      {"itself", &rect, "itself"},
      {"its own child", child.GetComponent<RectTransform>(), "children"},
  };
  const UiRect before = rect.ScreenRect();
  // Taken before the loop and compared exactly, because a refusal must come before anything is
  // written; a value recomputed to nearly the same number would fail.
  const RectLayout kept{rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t errors = Errors();
    EXPECT_FALSE(rect.ParkUnder(*c.target));
    EXPECT_EQ(Errors(), errors + 1);
    // The refusal has to be the newest log entry, and its text must name the reason, so a target
    // refused on the wrong grounds fails too.
    EXPECT_NE(app.GetLog().Entries().back().message.find(c.reason), std::string::npos)
        << app.GetLog().Entries().back().message;
    EXPECT_EQ(panel.GetTransform().Parent(), &home.GetTransform());
    EXPECT_EQ(rect.anchorMin, kept.anchorMin);
    EXPECT_EQ(rect.anchorMax, kept.anchorMax);
    EXPECT_EQ(rect.anchoredPosition, kept.position);
    EXPECT_EQ(rect.sizeDelta, kept.size);
    EXPECT_EQ(rect.ScreenRect(), before);
  }
}

}  // namespace
}  // namespace ui_test
