/*
 * Runs coroutines on a component and checks in which frame each one resumes. The routines push the
 * current frame number, or a negative marker, into the component's marks, and the tests compare
 * those after running frames. Starting a routine runs it to its first wait, and disabling or
 * destroying its owner ends it for good.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

class Waiter : public Component {
 public:
  Routine WaitThenMark(double seconds) {
    co_await WaitSeconds(seconds);
    marks.push_back(App().GetTime().frameCount);
  }
  Routine FrameByFrame() {
    // Has no exit of its own; it ends only when its owner is disabled or destroyed.
    for (;;) {
      marks.push_back(App().GetTime().frameCount);
      co_await NextFrame();
    }
  }
  Routine UntilFlag() {
    co_await WaitUntil([this] { return flag; });
    marks.push_back(App().GetTime().frameCount);
  }
  Routine DisableSelf() {
    co_await NextFrame();
    SetEnabled(false);
    marks.push_back(-1);  // still runs to the next wait
    co_await NextFrame();
    marks.push_back(-2);
  }
  std::vector<int64_t> marks;
  bool flag = false;
};

class RoutineTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");
  SceneObject& obj = scene.CreateObject("W");
  Waiter& w = obj.AddComponent<Waiter>();
};

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
  app.Frame(kFrame);  // frame 1, t = 1/60
  w.StartRoutine(w.WaitThenMark(0.5));
  app.RunFrames(40);
  ASSERT_EQ(w.marks.size(), 1u);
  EXPECT_EQ(w.marks[0], 31);  // 1/60 + 0.5 is reached at frame 31
}

TEST_F(RoutineTest, ZeroSecondWaitResumesInTheSameFrameLoop) {
  w.StartRoutine(w.WaitThenMark(0.0));
  app.Frame(kFrame);
  // A wait of zero still suspends, but it is over within frame 1 and costs no extra frame.
  EXPECT_EQ(w.marks, (std::vector<int64_t>{1}));
}

TEST_F(RoutineTest, NextFrameAndWaitUntil) {
  w.StartRoutine(w.FrameByFrame());  // runs at once, up to its first wait
  EXPECT_EQ(w.marks, (std::vector<int64_t>{0}));
  app.RunFrames(2);
  EXPECT_EQ(w.marks, (std::vector<int64_t>{0, 1, 2}));

  Waiter& other = scene.CreateObject("U").AddComponent<Waiter>();
  other.StartRoutine(other.UntilFlag());
  app.RunFrames(3);
  EXPECT_TRUE(other.marks.empty());
  other.flag = true;
  app.Frame(kFrame);
  // Frames 1 and 2 ran before this routine existed and 3 to 5 found the flag false, so frame 6 is
  // the first that can resume it.
  EXPECT_EQ(other.marks, (std::vector<int64_t>{6}));
}

TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerEndsItsRoutines) {
  w.StartRoutine(w.FrameByFrame());
  app.Frame(kFrame);
  w.SetEnabled(false);
  w.SetEnabled(true);  // does not bring the routine back
  app.RunFrames(3);
  // The two marks are frame 0, from the start itself, and frame 1.
  EXPECT_EQ(w.marks.size(), 2u);
  EXPECT_EQ(app.RunningRoutines(), 0u);

  w.StartRoutine(w.FrameByFrame());
  obj.Destroy();
  app.RunFrames(2);
  EXPECT_EQ(app.RunningRoutines(), 0u);
}

TEST_F(RoutineTest, RoutineThatDisablesItsOwnComponentStopsAtItsNextWait) {
  w.StartRoutine(w.DisableSelf());
  app.RunFrames(3);
  EXPECT_EQ(w.marks, (std::vector<int64_t>{-1}));
  EXPECT_EQ(app.RunningRoutines(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveComponentDoesNotStart) {
  obj.SetActive(false);
  w.StartRoutine(w.FrameByFrame());
  // Not even the first mark is there: calling the coroutine function runs none of its body, and
  // StartRoutine refuses to begin it.
  EXPECT_TRUE(w.marks.empty());
  EXPECT_EQ(app.RunningRoutines(), 0u);
}

}  // namespace
