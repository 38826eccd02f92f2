#include "engine/ui/joystick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/scroll_snap.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

// A pad of 200 x 200 at the centre of the screen (centre 270, 480) with an 80 x 80 thumb, range 100.
class JoystickTest : public UiFixture {
 protected:
  SceneObject& canvas = MakeCanvas();
  SceneObject& padObject = MakeRect(canvas, "Pad", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  SceneObject& thumbObject =
      MakeRect(padObject, "Handle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80}});
  Joystick& pad = padObject.AddComponent<Joystick>();
  const Vec2 centre{270, 480};

  Vec2 Thumb() const { return thumbObject.GetComponent<RectTransform>()->anchoredPosition; }
  void Down(Vec2 at, int finger = 1) {
    input.Push(InputEvent::Down(finger, at));
    Frame();
  }
  void MoveTo(Vec2 at, int finger = 1) {
    input.Push(InputEvent::Move(finger, at));
    Frame();
  }
  void Up(Vec2 at, int finger = 1) {
    input.Push(InputEvent::Up(finger, at));
    Frame();
    Frame();
  }
};

TEST_F(JoystickTest, TheThumbFollowsTheFingerWithinItsRangeAndTheAxesReadItsOffset) {
  struct Case {
    Vec2 offset;
    Vec2 axes;
    Vec2 thumb;
  };
  const Case cases[] = {
      {{50, -20}, {0.5f, -0.2f}, {50, -20}},
      {{5, 0}, {0, 0}, {5, 0}},  // inside the dead zone (10 pixels): no input, the thumb still shows it
      {{300, 0}, {1, 0}, {100, 0}},
      {{-100, 100}, {-0.70711f, 0.70711f}, {-70.711f, 70.711f}},
      {{0, -100}, {0, -1}, {0, -100}},
  };
  Down(centre);
  ASSERT_TRUE(pad.IsHeld());
  EXPECT_EQ(pad.FingerId(), 0);  // the input's own id: the first finger down is 0
  for (const Case& c : cases) {
    MoveTo(centre + c.offset);
    EXPECT_NEAR(pad.Horizontal(), c.axes.x, 1e-4) << c.offset.x << ", " << c.offset.y;
    EXPECT_NEAR(pad.Vertical(), c.axes.y, 1e-4) << c.offset.x << ", " << c.offset.y;
    EXPECT_NEAR(Thumb().x, c.thumb.x, 1e-2);
    EXPECT_NEAR(Thumb().y, c.thumb.y, 1e-2);
  }
  Up(centre + Vec2(60, 0));
  EXPECT_FALSE(pad.IsHeld());
  EXPECT_EQ(pad.Direction(), Vec2(0.0f));
  EXPECT_EQ(Thumb(), Vec2(0.0f));
}

TEST_F(JoystickTest, WithoutARangeTheRangeIsHalfThePadsSmallerSide) {
  padObject.GetComponent<RectTransform>()->sizeDelta = {300, 160};
  pad.deadZone = 0.0f;
  EXPECT_FLOAT_EQ(pad.Range(), 80.0f);
  Down(centre + Vec2(40, 0));
  EXPECT_FLOAT_EQ(pad.Horizontal(), 0.5f);
  pad.handleRange = 20.0f;
  MoveTo(centre + Vec2(0, 10));
  EXPECT_FLOAT_EQ(pad.Vertical(), 0.5f);
}

TEST_F(JoystickTest, OnALargerScreenTheRangeIsInReferencePixels) {
  input.SetScreenSize(1080, 1920);  // twice the reference resolution: the pad is 400 screen pixels wide
  const Vec2 bigCentre{540, 960};
  Down(bigCentre);
  MoveTo(bigCentre + Vec2(-100, 160));
  EXPECT_FLOAT_EQ(pad.Horizontal(), -0.5f);
  EXPECT_FLOAT_EQ(pad.Vertical(), 0.8f);
  EXPECT_NEAR(Thumb().x, -50.0f, 1e-3);
  EXPECT_NEAR(Thumb().y, 80.0f, 1e-3);
  Up(bigCentre);
}

TEST_F(JoystickTest, ADragOnThePadClicksNoButtonAndSwipesNoCarousel) {
  // A screen-wide button behind the pad and a carousel holding the pad's canvas area.
  int behindClicks = 0;
  SceneObject& back = MakeCanvas(-1, "Back");
  MakeButton(back, "Behind", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &behindClicks);
  // A button that holds a second pad as its child: the pad still owns its touches.
  int parentClicks = 0;
  Button& parentButton =
      MakeButton(canvas, "Holder", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {300, 300}}, &parentClicks);
  SceneObject& innerObject =
      MakeRect(parentButton.Owner(), "InnerPad", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  Joystick& inner = innerObject.AddComponent<Joystick>();
  const Vec2 innerCentre{270, 170};

  Down(centre);
  MoveTo(centre + Vec2(80, 0));
  MoveTo(Vec2(500, 900));                                                    // off the pad, over the button behind
  EXPECT_NEAR(pad.Horizontal(), 230.0f / std::hypot(230.0f, 420.0f), 1e-5);  // held, at the rim
  Up(Vec2(500, 900));
  EXPECT_EQ(behindClicks, 0);

  Down(innerCentre);
  MoveTo(innerCentre + Vec2(0, 50));
  EXPECT_FLOAT_EQ(inner.Vertical(), 0.5f);
  Up(innerCentre + Vec2(0, 50));
  EXPECT_EQ(parentClicks, 0);
  EXPECT_EQ(inner.Vertical(), 0.0f);

  // Only the button behind is offered as clickable where its centre is not under the pad; the holder's
  // centre is its pad.
  const auto clickable = ui.ClickableButtons();
  EXPECT_EQ(std::count_if(clickable.begin(), clickable.end(), [&](const Ref<Button>& b) { return b == &parentButton; }),
            0);
  // The same taps off the pads reach the buttons.
  Tap(Vec2(500, 900));
  Tap(innerCentre + Vec2(130, 0));
  EXPECT_EQ(behindClicks, 1);
  EXPECT_EQ(parentClicks, 1);
}

TEST_F(JoystickTest, APadInsideACarouselTurnsNoPage) {
  SceneObject& other = MakeCanvas(1, "Pages");
  SceneObject& carouselObject = MakeRect(other, "Carousel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  ScrollSnap& carousel = carouselObject.AddComponent<ScrollSnap>();
  for (int i = 0; i < 2; ++i)
    carousel.AppendPanel(MakeRect(other, "Page", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 960}}));
  SceneObject& innerObject =
      MakeRect(*carousel.Panels()[0], "InnerPad", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  Joystick& inner = innerObject.AddComponent<Joystick>();
  Down(centre);
  for (int i = 1; i <= 4; ++i) MoveTo(centre + Vec2(-50.0f * i, 0));
  EXPECT_FLOAT_EQ(inner.Horizontal(), -1.0f);
  EXPECT_FALSE(carousel.IsDragging());
  Up(centre + Vec2(-200, 0));
  app.RunFrames(30);
  EXPECT_EQ(carousel.CurrentIndex(), 0);
  EXPECT_FALSE(pad.IsHeld());  // the carousel's canvas is on top: the first pad never saw the touch
}

TEST_F(JoystickTest, OnlyTheFirstFingerThatBeganOnThePadDrivesIt) {
  Down(centre + Vec2(300, 0), 1);  // began off the pad: sliding onto it takes nothing
  MoveTo(centre, 1);
  EXPECT_FALSE(pad.IsHeld());
  Down(centre + Vec2(0, 50), 2);
  EXPECT_EQ(pad.FingerId(), 1);    // the second finger held gets the input's id 1
  Down(centre + Vec2(-50, 0), 3);  // a second finger on the held pad
  MoveTo(centre + Vec2(-90, 0), 3);
  EXPECT_FLOAT_EQ(pad.Vertical(), 0.5f);
  EXPECT_FLOAT_EQ(pad.Horizontal(), 0.0f);
  Up(centre + Vec2(0, 50), 2);
  EXPECT_FALSE(pad.IsHeld());  // finger 3 began while the pad was held and does not take it over
  MoveTo(centre + Vec2(-80, 0), 3);
  EXPECT_EQ(pad.Direction(), Vec2(0.0f));
  Up(centre, 3);
  Up(centre, 1);
}

TEST_F(JoystickTest, DisablingThePadOrLosingTheFingerLetsGo) {
  Down(centre + Vec2(0, 80));
  EXPECT_FLOAT_EQ(pad.Vertical(), 0.8f);
  pad.SetEnabled(false);
  EXPECT_FALSE(pad.IsHeld());
  EXPECT_EQ(pad.Direction(), Vec2(0.0f));
  EXPECT_EQ(Thumb(), Vec2(0.0f));
  pad.SetEnabled(true);
  MoveTo(centre + Vec2(0, 90));
  EXPECT_EQ(pad.Direction(), Vec2(0.0f));
  Up(centre);

  Down(centre + Vec2(70, 0));
  input.Push(InputEvent::Cancel(1));
  Frame();
  EXPECT_FALSE(pad.IsHeld());
  EXPECT_EQ(pad.Horizontal(), 0.0f);
}

}  // namespace
}  // namespace ui_test
