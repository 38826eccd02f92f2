#include "engine/ui/scroll_snap.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

// A 400 x 300 carousel at the centre of the screen: x from 70 to 470, y from 330 to 630.
class ScrollSnapTest : public UiFixture {
 protected:
  SceneObject& canvas = MakeCanvas();
  SceneObject& carouselObject =
      MakeRect(canvas, "Carousel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
  ScrollSnap& carousel = carouselObject.AddComponent<ScrollSnap>();
  // A panel to copy: a button as large as the carousel (copies count their clicks in panelClicks).
  SceneObject& panelTemplate = MakeTemplate();
  int panelClicks = 0;

  SceneObject& MakeTemplate() {
    SceneObject& t = MakeRect(canvas, "PanelTemplate", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
    t.AddComponent<Button>();
    t.SetActive(false);
    return t;
  }
  void AppendPanels(int n) {
    for (int i = 0; i < n; ++i) {
      SceneObject& p = carousel.AppendPanel(panelTemplate);
      p.SetActive(true);
      p.GetComponent<Button>()->AddClickListener([this] { ++panelClicks; });
    }
  }
  float ContentX() { return carousel.content->anchoredPosition.x; }
  void Swipe(float dx, int frames = 4) {
    const Vec2 start{270, 480};
    input.Push(InputEvent::Down(1, start));
    Frame();
    for (int i = 1; i <= frames; ++i) {
      input.Push(InputEvent::Move(1, start + Vec2(dx * i / frames, 0)));
      Frame();
    }
    input.Push(InputEvent::Up(1, start + Vec2(dx, 0)));
    Frame();
    Frame();
  }
  void Settle() { app.RunFrames(30); }
};

TEST_F(ScrollSnapTest, AppendedPanelsLineUpAndGoToPanelSnapsAnimated) {
  AppendPanels(3);
  ASSERT_EQ(carousel.Panels().size(), 3u);
  EXPECT_EQ(carousel.CurrentIndex(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(carousel.Panels()[i]->GetTransform().Parent(), &carousel.content->Owner().GetTransform());
    EXPECT_FLOAT_EQ(carousel.Panels()[i]->GetComponent<RectTransform>()->anchoredPosition.x, 400.0f * i);
  }
  carousel.GoToPanel(2);
  EXPECT_EQ(carousel.CurrentIndex(), 2);
  Frame();
  EXPECT_TRUE(carousel.IsSnapping());
  EXPECT_GT(carousel.ScrollPosition(), 0.0f);
  EXPECT_LT(carousel.ScrollPosition(), 800.0f);
  Settle();
  EXPECT_FALSE(carousel.IsSnapping());
  EXPECT_FLOAT_EQ(carousel.ScrollPosition(), 800.0f);
  EXPECT_FLOAT_EQ(ContentX(), -800.0f);
  // The panel shown sits in the carousel's centre.
  EXPECT_EQ(carousel.Panels()[2]->GetComponent<RectTransform>()->ScreenRect().Center(), Vec2(270, 480));
}

TEST_F(ScrollSnapTest, IndicesAreClampedAndAnEmptyCarouselStaysAtZero) {
  carousel.GoToPanel(3);
  Settle();
  EXPECT_EQ(carousel.CurrentIndex(), 0);
  EXPECT_FLOAT_EQ(ContentX(), 0.0f);
  AppendPanels(3);
  struct Case {
    int asked, expected;
  };
  for (const Case c : {Case{5, 2}, Case{-4, 0}, Case{1, 1}}) {
    carousel.GoToPanel(c.asked);
    Settle();
    EXPECT_EQ(carousel.CurrentIndex(), c.expected) << c.asked;
    EXPECT_FLOAT_EQ(ContentX(), -400.0f * c.expected) << c.asked;
  }
  carousel.Panels()[2]->Destroy();
  Frame();
  EXPECT_EQ(carousel.PanelCount(), 2);
}

TEST_F(ScrollSnapTest, SwipesTurnPagesAndClickNothing) {
  AppendPanels(3);
  struct Step {
    float dx;
    int expected;
  };
  const Step steps[] = {
      {-150, 1},             // left: the next panel
      {-150, 2}, {-150, 2},  // nothing beyond the last
      {30, 2},               // too short and slow: back to where it was
      {150, 1},              // right: the previous one
  };
  for (const auto& s : steps) {
    Swipe(s.dx, 10);
    Settle();
    EXPECT_EQ(carousel.CurrentIndex(), s.expected) << s.dx;
    EXPECT_FLOAT_EQ(ContentX(), -400.0f * s.expected);
  }
  EXPECT_EQ(panelClicks, 0);
  carousel.Panels()[1]->SetActive(false);  // nothing but the carousel itself under the finger
  Swipe(-150, 10);
  Settle();
  EXPECT_EQ(carousel.CurrentIndex(), 2);
  carousel.Panels()[1]->SetActive(true);
  carousel.GoToPanel(1);
  Settle();
  Tap({270, 480});  // a tap still presses the panel shown
  EXPECT_EQ(panelClicks, 1);
}

}  // namespace
}  // namespace ui_test
