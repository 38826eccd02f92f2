// The swipe detectors and the steering axis, fed with touches through the real input and UI systems.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "kit/input/orv_input_util.h"
#include "kit/input/orv_swipe_direction_detector.h"
#include "kit/input/orv_swipe_vector_detector.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

class SwipeTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Swipes");
  Input& input = Input::Of(app);
  SceneObject& object = scene.CreateObject("Swipes");

  void Frame() { app.Frame(kFrame); }
  void Down(Vec2 p, int finger = 0) {
    input.Push(InputEvent::Down(finger, p));
    Frame();
  }
  void MoveTo(Vec2 p, int finger = 0) {
    input.Push(InputEvent::Move(finger, p));
    Frame();
  }
  void Up(Vec2 p, int finger = 0) {
    input.Push(InputEvent::Up(finger, p));
    Frame();
  }
  // A button of 100 x 100 pixels with its lower-left corner at `corner`.
  void MakeButton(Vec2 corner) {
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& b = scene.CreateObject("Button", &canvas.GetTransform());
    auto& rect = b.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0, 0);
    rect.anchoredPosition = corner;
    rect.sizeDelta = Vec2(100, 100);
    b.AddComponent<Image>();
    b.AddComponent<Button>();
  }
};

// ---- the direction detector

class DirectionDetectorTest : public SwipeTest {
 protected:
  OrvSwipeDirectionDetector& detector = object.AddComponent<OrvSwipeDirectionDetector>();
  std::vector<OrvSwipeData> swipes;
  Subscription listening = detector.OnSwipe.Add([this](OrvSwipeData s) { swipes.push_back(s); });
  ~DirectionDetectorTest() override { listening.Dispose(); }
};

TEST_F(DirectionDetectorTest, ASwipeIsMoreThanTheLeastDistanceAndTheLargerMovementDecides) {
  struct Case {
    const char* name;
    Vec2 move;
    OrvSwipeDirection want;  // None: no swipe
  };
  const std::vector<Case> cases = {
      {"exactly 20 to the right is no swipe", {20, 0}, OrvSwipeDirection::None},
      {"exactly 20 down is no swipe", {0, -20}, OrvSwipeDirection::None},
      {"20.5 to the right", {20.5f, 0}, OrvSwipeDirection::Right},
      {"20.5 to the left", {-20.5f, 0}, OrvSwipeDirection::Left},
      {"20.5 up", {0, 20.5f}, OrvSwipeDirection::Up},
      {"20.5 down", {0, -20.5f}, OrvSwipeDirection::Down},
      {"mostly up", {-15, 25}, OrvSwipeDirection::Up},
      {"mostly right, a little down", {25, -24}, OrvSwipeDirection::Right},
      {"a tie up and right counts as right", {30, 30}, OrvSwipeDirection::Right},
      {"a tie up and left counts as left", {-30, 30}, OrvSwipeDirection::Left},
      {"a tie down and left counts as left", {-30, -30}, OrvSwipeDirection::Left},
  };
  for (const bool onlyAfterRelease : {false, true}) {
    detector.SetDetectSwipeOnlyAfterRelease(onlyAfterRelease);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (onlyAfterRelease ? ", on release" : ", while moving"));
      swipes.clear();
      const Vec2 start(200, 300), end = start + c.move;
      Down(start);
      MoveTo(end);
      // While moving, the swipe is reported as the finger gets there; on release only then.
      EXPECT_EQ(swipes.size(), c.want != OrvSwipeDirection::None && !onlyAfterRelease ? 1u : 0u);
      Up(end);
      Frame();
      if (c.want == OrvSwipeDirection::None) {
        EXPECT_TRUE(swipes.empty());
        continue;
      }
      ASSERT_EQ(swipes.size(), 1u);  // the release, at the point of the last swipe, is none
      EXPECT_EQ(swipes[0].Direction, c.want);
      EXPECT_EQ(swipes[0].EndPosition, start);  // where the swipe began
      EXPECT_EQ(swipes[0].StartPosition, end);  // where the finger got to
    }
  }
}

TEST_F(DirectionDetectorTest, ALongDragSwipesAgainFromEachSwipesEnd) {
  // 70 pixels up in steps of 5: swipes once 20 is exceeded (at 25), then 25 further on (at 50); the last 20
  // pixels, moved and released, are none.
  const Vec2 start(100, 100);
  Down(start);
  for (int step = 1; step <= 14; ++step) MoveTo(start + Vec2(0, 5.0f * step));
  Up(start + Vec2(0, 70));
  ASSERT_EQ(swipes.size(), 2u);
  EXPECT_EQ(swipes[0].Direction, OrvSwipeDirection::Up);
  EXPECT_EQ(swipes[0].EndPosition, Vec2(100, 100));
  EXPECT_EQ(swipes[0].StartPosition, Vec2(100, 125));
  EXPECT_EQ(swipes[1].Direction, OrvSwipeDirection::Up);
  EXPECT_EQ(swipes[1].EndPosition, Vec2(100, 125));
  EXPECT_EQ(swipes[1].StartPosition, Vec2(100, 150));

  // Tested on release only, the same drag is one swipe from where the touch began.
  swipes.clear();
  detector.SetDetectSwipeOnlyAfterRelease(true);
  Down(start);
  for (int step = 1; step <= 14; ++step) MoveTo(start + Vec2(0, 5.0f * step));
  EXPECT_TRUE(swipes.empty());
  Up(start + Vec2(0, 70));
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0].EndPosition, Vec2(100, 100));
  EXPECT_EQ(swipes[0].StartPosition, Vec2(100, 170));
  EXPECT_EQ(detector.FingerUpPosition(), Vec2(100, 170));
}

TEST_F(DirectionDetectorTest, RaisingNeedsNoListenerAndACancelledTouchIsNoSwipe) {
  EXPECT_EQ(detector.OnSwipe.ListenerCount(), 2u);  // its own that does nothing, and ours
  listening.Dispose();
  Down({100, 100});
  MoveTo({200, 100});  // raised with only the detector's own listener
  Up({200, 100});
  EXPECT_TRUE(swipes.empty());
  listening = detector.OnSwipe.Add([this](OrvSwipeData s) { swipes.push_back(s); });
  Down({100, 100}, 1);
  MoveTo({100, 110}, 1);
  input.Push(InputEvent::Cancel(1));
  Frame();
  EXPECT_TRUE(swipes.empty());
}

// ---- the vector detector

class VectorDetectorTest : public SwipeTest {
 protected:
  OrvSwipeVectorDetector& detector = object.AddComponent<OrvSwipeVectorDetector>();
  std::vector<Vec2> started;
  struct Swipe {
    Vec2 vector;
    float seconds;
  };
  std::vector<Swipe> swipes;
  Subscription onStart = detector.OnSwipeStarted.Add([this](Vec2 p) { started.push_back(p); });
  Subscription onSwipe = detector.OnSwipe.Add([this](Vec2 v, float s) { swipes.push_back({v, s}); });
  ~VectorDetectorTest() override {
    onStart.Dispose();
    onSwipe.Dispose();
  }
};

TEST_F(VectorDetectorTest, ASwipeIsReportedOnReleaseFromTheReleaseBackToTheStart) {
  Down({100, 100});
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], Vec2(100, 100));
  EXPECT_FLOAT_EQ(detector.TouchTimeStart(), static_cast<float>(app.GetTime().time));
  const double began = app.GetTime().time;
  MoveTo({200, 110});
  MoveTo({300, 120});
  EXPECT_TRUE(swipes.empty());
  Up({300, 120});
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0].vector, Vec2(-200, -20));
  EXPECT_NEAR(swipes[0].seconds, app.GetTime().time - began, 1e-5);
  EXPECT_NEAR(swipes[0].seconds, 3 * kFrame, 1e-5);
  Frame();

  // A tap is a swipe too, of no length.
  Down({50, 60});
  Up({50, 60});
  Frame();
  ASSERT_EQ(swipes.size(), 2u);
  EXPECT_EQ(swipes[1].vector, Vec2(0, 0));
  EXPECT_EQ(detector.OnSwipeUpdate.ListenerCount(), 0u);
}

TEST_F(VectorDetectorTest, ATouchThatBeginsOverTheUiIsIgnoredWhereverItEnds) {
  MakeButton({0, 0});  // (0, 0) to (100, 100)
  Down({50, 50});
  EXPECT_TRUE(detector.IsTouchUI());
  MoveTo({300, 400});
  Up({300, 400});
  Frame();
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(swipes.empty());

  // The next touch, begun off the UI, is a swipe, even if it ends on the button.
  Down({300, 400});
  EXPECT_FALSE(detector.IsTouchUI());
  MoveTo({50, 50});
  Up({50, 50});
  Frame();
  EXPECT_EQ(started.size(), 1u);
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0].vector, Vec2(250, 350));
}

TEST_F(VectorDetectorTest, OnlyTheFirstTouchFromItsBeginningCountsAndACancelIsNoSwipe) {
  MakeButton({0, 0});
  Down({300, 300}, 1);  // the first touch, off the UI
  Down({50, 50}, 2);    // a second, on the button: not touch 0, not looked at
  Up({400, 300}, 1);    // the first lifts: its swipe
  Frame();
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0].vector, Vec2(-100, 0));
  // The second is touch 0 now, but its beginning was not seen as touch 0 (and was over the UI).
  MoveTo({200, 200}, 2);
  Up({200, 200}, 2);
  Frame();
  EXPECT_EQ(swipes.size(), 1u);

  Down({100, 200}, 3);
  input.Push(InputEvent::Cancel(3));
  Frame();
  Frame();
  EXPECT_EQ(started.size(), 2u);
  EXPECT_EQ(swipes.size(), 1u);
}

// ---- the steering axis

class AxisTest : public SwipeTest {
 protected:
  float Horizontal(float speed) { return OrvInputUtil::GetCrossPlatformHorizontalAxis(speed); }
  float Vertical(float speed) { return OrvInputUtil::GetCrossPlatformVerticalAxis(speed); }
};

TEST_F(AxisTest, NoTouchOrNoMovementAlongTheAxisIsZero) {
  Frame();
  EXPECT_EQ(Horizontal(1), 0.0f);
  EXPECT_EQ(Vertical(1), 0.0f);
  Down({100, 100});  // a touch that has just begun has not moved
  EXPECT_EQ(Horizontal(100), 0.0f);
  EXPECT_EQ(Vertical(100), 0.0f);
  Frame();  // held still
  EXPECT_EQ(Horizontal(100), 0.0f);
  MoveTo({100, 160});  // straight up
  EXPECT_EQ(Horizontal(100), 0.0f);
  EXPECT_GT(Vertical(100), 0.0f);
  MoveTo({40, 160});  // straight left
  EXPECT_EQ(Vertical(100), 0.0f);
  EXPECT_LT(Horizontal(100), 0.0f);
}

TEST_F(AxisTest, TheValueIsTheMovementTimesItsTimeTimesTheSpeedSignedAndClamped) {
  struct Case {
    const char* name;
    Vec2 move;  // in one frame
    float speed;
    float horizontal, vertical;
  };
  // |(6, 8)| = 10 pixels in one frame of 1/60 s: 10 / 60 x speed.
  const std::vector<Case> cases = {
      {"right and up", {6, 8}, 3, 0.5f, 0.5f},
      {"left and up: the length, signed by the axis", {-6, 8}, 3, -0.5f, 0.5f},
      {"right and down", {6, -8}, 1.2f, 0.2f, -0.2f},
      {"clamped to one", {6, 8}, 100, 1.0f, 1.0f},
      {"clamped to minus one", {-6, -8}, 100, -1.0f, -1.0f},
      {"a negative speed turns it round", {6, 8}, -3, -0.5f, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Down({200, 200});
    MoveTo(Vec2(200, 200) + c.move);
    EXPECT_NEAR(Horizontal(c.speed), c.horizontal, 1e-4f);
    EXPECT_NEAR(Vertical(c.speed), c.vertical, 1e-4f);
    Up(Vec2(200, 200) + c.move);
    Frame();
  }
}

TEST_F(AxisTest, ADragResumedAfterAPauseSteersHarderOnItsFirstMove) {
  // The movement is multiplied by the time since the touch last changed: after 30 still frames, the first
  // move of 10 pixels counts 31 frames.
  Down({100, 100});
  MoveTo({110, 100});
  const float moving = Horizontal(0.1f);
  EXPECT_NEAR(moving, 10 * kFrame * 0.1, 1e-4);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Horizontal(0.1f), 0.0f);  // held still
  MoveTo({120, 100});
  EXPECT_NEAR(Horizontal(0.1f), 10 * 31 * kFrame * 0.1, 1e-4);
  MoveTo({130, 100});
  EXPECT_NEAR(Horizontal(0.1f), moving, 1e-4);
}

}  // namespace
