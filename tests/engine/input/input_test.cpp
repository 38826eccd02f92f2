/*
 * Feeds raw events into the input system, directly or through scripted sources, runs frames and
 * compares what it then reports: touches, pointer, keys and wheel. The order is the same
 * throughout: push, run a frame, read, because a frame is what turns waiting events into reported
 * state. Held fingers, ids and tap history carry over between frames, so the table-driven tests
 * give each case an application of its own. Touches are compared as short text, which checks id,
 * phase, position, movement and list order together.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/script_input.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// "1 Moved 30,40 +20,20": finger, phase, position and (unless it began) movement.
std::string Describe(const Touch& t) {
  char text[128];
  if (t.phase == TouchPhase::Began)
    std::snprintf(text, sizeof text, "%d Began %g,%g", t.fingerId, t.position.x, t.position.y);
  else
    std::snprintf(text, sizeof text, "%d %s %g,%g %+g,%+g", t.fingerId, std::string(ToString(t.phase)).c_str(),
                  t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y);
  return text;
}

// Keeps the order of Touches(), so an expected text also fixes the order of the list; no touches
// give an empty string.
std::string DescribeAll(const Input& input) {
  std::string out;
  for (const Touch& t : input.Touches()) out += (out.empty() ? "" : " | ") + Describe(t);
  return out;
}

// The id in these helpers is the source's own key for a finger, not the fingerId that is reported:
// key 1 going down alone shows up as finger 0.
InputEvent Down(int id, float x, float y) { return InputEvent::Down(id, {x, y}); }
InputEvent Move(int id, float x, float y) { return InputEvent::Move(id, {x, y}); }
InputEvent Up(int id, float x, float y) { return InputEvent::Up(id, {x, y}); }

struct Frame {
  std::vector<InputEvent> events;  // pushed before the frame
  std::string touches;             // what the frame reports
};
// The frames of a case run one after another in the same application, so each expected text builds
// on the frames before it. A frame without events still runs and lets waiting events come out.
struct PhaseCase {
  const char* name;
  std::vector<Frame> frames;
};

class InputTest : public ::testing::Test {
 protected:
  // Declared before input, whose initialiser takes a reference out of it.
  Application app{testing_support::QuietOptions()};
  Input& input = app.State<Input>();
};

// A finger takes one down, up or cancel per frame; whatever follows waits for later frames in its
// order, and moves between edges merge into one. So down, up, down, up pushed at once plays out
// over four frames: Began 1,1, Ended 1,1, Began 2,2, Ended 3,3. Movement is measured from the
// position in the frame before, so moves from 0,0 over 5,0 and 9,4 to 7,3 report +7,+3. An ended
// touch stays listed for one frame and holds its id that long.
TEST_F(InputTest, EventsBecomeTouchesWithOneEdgePerFingerAndFrame) {
  const std::vector<PhaseCase> cases = {
      {"a touch's life",
       {{{Down(1, 10, 20)}, "0 Began 10,20"},
        {{}, "0 Stationary 10,20 +0,+0"},
        {{Move(1, 30, 45)}, "0 Moved 30,45 +20,+25"},
        {{}, "0 Stationary 30,45 +0,+0"},
        {{Up(1, 35, 45)}, "0 Ended 35,45 +5,+0"},
        {{}, ""}}},
      {"down and up in one frame: began now, ended next frame",
       {{{Down(1, 10, 20), Up(1, 12, 22)}, "0 Began 10,20"}, {{}, "0 Ended 12,22 +2,+2"}, {{}, ""}}},
      {"moves after a down wait for the next frame",
       {{{Down(1, 10, 20), Move(1, 15, 20), Move(1, 18, 26)}, "0 Began 10,20"},
        {{}, "0 Moved 18,26 +8,+6"},
        {{}, "0 Stationary 18,26 +0,+0"}}},
      {"moves in one frame collapse into one",
       {{{Down(1, 0, 0)}, "0 Began 0,0"}, {{Move(1, 5, 0), Move(1, 9, 4), Move(1, 7, 3)}, "0 Moved 7,3 +7,+3"}}},
      {"a move back to where the frame began is no move",
       {{{Down(1, 5, 5)}, "0 Began 5,5"}, {{Move(1, 9, 9), Move(1, 5, 5)}, "0 Stationary 5,5 +0,+0"}}},
      {"a cancelled touch reads Canceled once",
       {{{Down(1, 5, 5)}, "0 Began 5,5"}, {{InputEvent::Cancel(1)}, "0 Canceled 5,5 +0,+0"}, {{}, ""}}},
      {"down, up, down in one frame: nothing is lost",
       {{{Down(1, 1, 1), Up(1, 1, 1), Down(1, 2, 2), Up(1, 3, 3)}, "0 Began 1,1"},
        {{}, "0 Ended 1,1 +0,+0"},
        {{}, "0 Began 2,2"},
        {{}, "0 Ended 3,3 +1,+1"},
        {{}, ""}}},
      {"moves and ups of a finger that is not down are ignored",
       {{{Move(4, 1, 1), Up(4, 1, 1), InputEvent::Cancel(4)}, ""}, {{}, ""}}},
      {"a second down of a finger that is down is a move",
       {{{Down(1, 0, 0)}, "0 Began 0,0"}, {{Down(1, 4, 0)}, "0 Moved 4,0 +4,+0"}}},
      {"touches stay in the order their fingers went down",
       {{{Down(7, 1, 1), Down(2, 2, 2)}, "0 Began 1,1 | 1 Began 2,2"},
        {{Up(7, 1, 1), Down(5, 3, 3)}, "0 Ended 1,1 +0,+0 | 1 Stationary 2,2 +0,+0 | 2 Began 3,3"},
        {{}, "1 Stationary 2,2 +0,+0 | 2 Stationary 3,3 +0,+0"}}},
      // A source's own finger keys are not the ids: the first finger down while none is held is 0, and
      // stays 0 while it is held; the next finger gets the lowest id no listed touch holds.
      {"the first finger down is 0 while it is held",
       {{{Down(5, 1, 1)}, "0 Began 1,1"},
        {{Down(6, 2, 2)}, "0 Stationary 1,1 +0,+0 | 1 Began 2,2"},
        {{Up(6, 2, 2)}, "0 Stationary 1,1 +0,+0 | 1 Ended 2,2 +0,+0"},
        {{Down(8, 3, 3)}, "0 Stationary 1,1 +0,+0 | 1 Began 3,3"}}},
      {"an id is free again once its touch is gone",
       {{{Down(5, 1, 1), Down(6, 2, 2)}, "0 Began 1,1 | 1 Began 2,2"},
        {{Up(5, 1, 1)}, "0 Ended 1,1 +0,+0 | 1 Stationary 2,2 +0,+0"},
        {{Down(5, 4, 4)}, "1 Stationary 2,2 +0,+0 | 0 Began 4,4"},
        {{Up(6, 2, 2), Up(5, 4, 4)}, "1 Ended 2,2 +0,+0 | 0 Ended 4,4 +0,+0"},
        {{Down(9, 5, 5)}, "0 Began 5,5"}}},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's application is not used here, since a finger still held at the end of one case
    // would shift the ids of the next.
    Application fresh(testing_support::QuietOptions());
    Input& in = fresh.State<Input>();
    for (size_t f = 0; f < c.frames.size(); ++f) {
      for (const InputEvent& e : c.frames[f].events) in.Push(e);
      fresh.Frame(kFrame);
      EXPECT_EQ(DescribeAll(in), c.frames[f].touches) << "frame " << f + 1;
      // Run after each frame, including those in which no touch is listed.
      EXPECT_EQ(in.TouchCount(), static_cast<int>(in.Touches().size()));
    }
  }
}

// Stationary frames do not restart the clock, while a move does. The touch begins in frame 1 and
// moves in frame 4, giving three frame lengths; the move in frame 5 then gives one.
TEST_F(InputTest, DeltaTimeIsTheTimeSinceTheTouchLastChanged) {
  input.Push(Down(1, 0, 0));
  app.Frame(kFrame);
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaTime, 0.0f);
  app.Frame(kFrame);
  app.Frame(kFrame);
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaTime, static_cast<float>(2 * kFrame));  // stationary since it began
  input.Push(Move(1, 10, 0));
  app.Frame(kFrame);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaTime, static_cast<float>(3 * kFrame));
  input.Push(Move(1, 20, 0));
  app.Frame(kFrame);
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaTime, static_cast<float>(kFrame));
}

// A second tap raises tapCount only if it comes both soon enough and near enough; each failing
// case breaks just one of the two conditions.
TEST_F(InputTest, QuickTapsAtOnePlaceCountUp) {
  struct Case {
    const char* name;
    int framesBetween;  // between the first tap's end and the second tap's down
    Vec2 second;
    int tapCount;
  };
  const std::vector<Case> cases = {
      {"quick and close", 5, {110, 100}, 2},
      {"quick but far", 5, {100 + Input::kMultiTapPixels + 1, 100}, 1},
      {"close but late", static_cast<int>(Input::kMultiTapSeconds / kFrame) + 2, {100, 100}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application fresh(testing_support::QuietOptions());
    Input& in = fresh.State<Input>();
    in.Push(Down(0, 100, 100));
    in.Push(Up(0, 100, 100));
    fresh.RunFrames(2);  // began, ended
    // One frame fewer, because the frame that takes the second down counts too. With 5, the first
    // tap ends in frame 2, frames 3 to 6 are idle and the second tap begins in frame 7.
    fresh.RunFrames(c.framesBetween - 1);
    in.Push(Down(0, c.second.x, c.second.y));
    fresh.Frame(kFrame);
    // Fatal on failure, since GetTouch(0) throws when the list is empty.
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).tapCount, c.tapCount);
  }
}

TEST_F(InputTest, PointerButtonsPressAndReleaseOncePerFrame) {
  // Leaves pointer events as the only thing that can drive the mouse state in this test.
  input.SetSimulateMouseWithTouches(false);
  input.Push(InputEvent::PointerPress(0, {50, 60}));
  // Pushed together with the press but held back a frame, and its position waits with it: the
  // first frame reports 50,60 and the second 55,60.
  input.Push(InputEvent::PointerRelease(0, {55, 60}));
  app.Frame(kFrame);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.MousePosition(), Vec2(50, 60));
  app.Frame(kFrame);
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  // In the frame of the release the button already reads as not held, while GetMouseButtonUp is
  // true for that frame alone.
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.MousePosition(), Vec2(55, 60));
  app.Frame(kFrame);
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(1));
  EXPECT_FALSE(input.GetMouseButton(7));  // no such button
  EXPECT_EQ(input.TouchCount(), 0);       // the pointer makes no touches
}

// With simulation on, button 0 and the mouse position follow the first finger through down, move
// and up. With it off, the same touches leave the button alone and the position at 0,0.
TEST_F(InputTest, FirstTouchDrivesThePointerUnlessTurnedOff) {
  for (const bool simulate : {true, false}) {
    SCOPED_TRACE(simulate ? "simulated" : "not simulated");
    Application fresh(testing_support::QuietOptions());
    Input& in = fresh.State<Input>();
    in.SetSimulateMouseWithTouches(simulate);
    in.Push(Down(3, 40, 80));
    fresh.Frame(kFrame);
    EXPECT_EQ(in.GetMouseButtonDown(0), simulate);
    EXPECT_EQ(in.MousePosition(), simulate ? Vec2(40, 80) : Vec2(0, 0));
    in.Push(Down(4, 400, 800));  // a second finger leaves the pointer with the first
    in.Push(Move(3, 45, 85));
    fresh.Frame(kFrame);
    EXPECT_EQ(in.GetMouseButton(0), simulate);
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.MousePosition(), simulate ? Vec2(45, 85) : Vec2(0, 0));
    in.Push(Up(3, 45, 85));
    fresh.Frame(kFrame);
    EXPECT_EQ(in.GetMouseButtonUp(0), simulate);
  }
}

// Both applications run a frame but only one got an event, so state shared between them would show
// up as a touch in the other.
TEST_F(InputTest, EachApplicationHasItsOwnInput) {
  Application other(testing_support::QuietOptions());
  Input& otherInput = other.State<Input>();
  EXPECT_NE(&otherInput, &input);
  input.Push(Down(1, 1, 1));
  app.Frame(kFrame);
  other.Frame(kFrame);
  EXPECT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(otherInput.TouchCount(), 0);
  EXPECT_EQ(&Input::Of(app), &input);
}

TEST_F(InputTest, SourcesArePolledEveryFrameUntilRemoved) {
  // Script times are in seconds of application time, so the tap at 0.0 is due in the first frame.
  // AddSource takes the source over and hands back a reference, which RemoveSource needs to find
  // it again.
  auto& script = input.AddSource(std::make_unique<ScriptInput>(ScriptInput().Tap(0.0, 10, 10).Tap(0.5, 20, 20)));
  EXPECT_EQ(input.SourceCount(), 1u);
  app.Frame(kFrame);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 10));
  input.RemoveSource(script);
  EXPECT_EQ(input.SourceCount(), 0u);
  int framesWithTouches = 0;
  // Sixty frames of 1/60 s run well past 0.5 s, when the second tap would have been due.
  for (int f = 0; f < 60; ++f) {
    app.Frame(kFrame);
    // Counts only beginnings, because the first tap's touch may still be listed while it finishes
    // after the removal.
    if (input.TouchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Began) ++framesWithTouches;
  }
  EXPECT_EQ(framesWithTouches, 0);  // the second tap, due at 0.5 s, never came
}

// Each source names its fingers by keys of its own; the input gives the ids, so the same key from
// two sources is two touches, and a key's next touch may get another id.
TEST_F(InputTest, SourcesNameTheirOwnFingersAndTheInputGivesTheIds) {
  input.AddSource(std::make_unique<ScriptInput>(ScriptInput().Down(0.0, 0, 10, 10).Up(0.1, 0, 10, 10)));
  input.AddSource(std::make_unique<ScriptInput>(ScriptInput().Down(0.0, 0, 20, 20).Up(0.5, 0, 20, 20)));
  input.Push(Down(0, 30, 30));  // from code, a source of its own, pushed before the sources are polled
  app.Frame(kFrame);
  // All three fingers use key 0 and still become separate touches. The ids follow the order of
  // arrival: the direct push, then the sources in the order they were added.
  EXPECT_EQ(DescribeAll(input), "0 Began 30,30 | 1 Began 10,10 | 2 Began 20,20");
  // Stops when touch 1 ends, soon after its up at 0.1 s. The limit of 30 frames keeps a touch that
  // does not end from looping on.
  for (int f = 0; f < 30 && input.FindTouch(1)->phase != TouchPhase::Ended; ++f) app.Frame(kFrame);
  EXPECT_EQ(DescribeAll(input), "0 Stationary 30,30 +0,+0 | 1 Ended 10,10 +0,+0 | 2 Stationary 20,20 +0,+0");
  // Touch 1 was reported as ended in the last frame; this one drops it from the list and so frees
  // its id.
  app.Frame(kFrame);
  // Key 0 pushed from code lets go of touch 0 only; touch 2 has the same key but comes from a
  // script, and stays down.
  input.Push(Up(0, 30, 30));
  input.Push(Down(1, 40, 40));
  app.Frame(kFrame);
  // The new finger takes the freed id 1 but is listed after 2, as the list goes by when fingers
  // went down and not by id.
  EXPECT_EQ(DescribeAll(input), "0 Ended 30,30 +0,+0 | 2 Stationary 20,20 +0,+0 | 1 Began 40,40");
}

// The script has no up event, so without the cancel its finger would stay down for good once the
// source is gone. The finger pushed from code has the same key 3 and must not be cancelled along
// with it.
TEST_F(InputTest, ARemovedSourceLetsGoOfItsTouches) {
  auto& script = input.AddSource(std::make_unique<ScriptInput>(ScriptInput().Down(0.0, 3, 10, 10)));
  input.Push(Down(3, 20, 20));
  app.Frame(kFrame);
  ASSERT_EQ(input.TouchCount(), 2);
  input.RemoveSource(script);
  app.Frame(kFrame);
  EXPECT_EQ(DescribeAll(input), "0 Stationary 20,20 +0,+0 | 1 Canceled 10,10 +0,+0");
  app.Frame(kFrame);
  EXPECT_EQ(DescribeAll(input), "0 Stationary 20,20 +0,+0");
}

TEST_F(InputTest, ABacklogOfWaitingEventsIsBounded) {
  // A source that taps one finger far faster than one edge per frame.
  const size_t taps = Input::kMaxWaitingEvents;
  // Each tap is two events, so the loop pushes twice as many as may wait.
  for (size_t i = 0; i < taps; ++i) {
    input.Push(Down(1, 1, 1));
    input.Push(Up(1, 1, 1));
  }
  app.Frame(kFrame);
  // The whole overflow gives a single warning, not one for each event beyond the limit.
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning), 1u);
  // What is left still plays out one edge per frame: began, ended, began, ...
  for (int f = 0; f < 4; ++f) {
    app.Frame(kFrame);
    ASSERT_EQ(input.TouchCount(), 1);
    // The frame before the loop reported Began, so even f must show Ended and odd f Began.
    // Dropping events in a way that broke the down and up pairs would upset this pattern.
    EXPECT_EQ(input.GetTouch(0).phase, f % 2 == 0 ? TouchPhase::Ended : TouchPhase::Began);
  }
}

// The argument is a position in the list, valid from 0 to TouchCount() - 1, and not a finger id; a
// negative one throws as well.
TEST_F(InputTest, GetTouchOutOfRangeThrows) {
  input.Push(Down(1, 1, 1));
  app.Frame(kFrame);
  EXPECT_NO_THROW(input.GetTouch(0));
  EXPECT_THROW(input.GetTouch(1), std::out_of_range);
  EXPECT_THROW(input.GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, ScreenSizeDefaultsToPortraitAndRejectsEmptySizes) {
  EXPECT_EQ(input.ScreenWidth(), 540);
  EXPECT_EQ(input.ScreenHeight(), 960);
  input.SetScreenSize(720, 1280);
  EXPECT_EQ(input.ScreenWidth(), 720);
  EXPECT_EQ(input.ScreenHeight(), 1280);
  EXPECT_THROW(input.SetScreenSize(0, 100), std::invalid_argument);
  EXPECT_THROW(input.SetScreenSize(100, -1), std::invalid_argument);
  // The second refused call had a valid width of 100, so this also shows that both values are
  // checked before either is stored.
  EXPECT_EQ(input.ScreenWidth(), 720);
}

// Keys take one press or release edge per frame, like fingers, and do not hold up the fingers;
// a held key's repeats change nothing; the wheel adds up over a frame.
TEST_F(InputTest, KeysHaveOneEdgePerFrameAndTheWheelAddsUpPerFrame) {
  struct Seen {
    bool held, down, up;
    // Lets EXPECT_EQ compare the three flags of a key in one go.
    bool operator==(const Seen&) const = default;
  };
  auto seen = [&](Key k) { return Seen{input.GetKey(k), input.GetKeyDown(k), input.GetKeyUp(k)}; };
  input.Push(InputEvent::KeyPress(Key::Backquote));
  input.Push(InputEvent::KeyRelease(Key::Backquote));
  input.Push(InputEvent::KeyPress(Key::A));
  input.Push(Down(1, 10, 10));
  input.Push(InputEvent::Wheel({0, 1}));
  input.Push(InputEvent::Wheel({0, 2}));
  app.Frame(kFrame);
  // Press and release came in the same frame, so the key reads held now and its release shows in
  // the next frame. Key A and the finger are pushed after that release and still arrive at once,
  // as each key and finger waits only for itself.
  EXPECT_EQ(seen(Key::Backquote), (Seen{true, true, false}));
  EXPECT_EQ(seen(Key::A), (Seen{true, true, false}));
  EXPECT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.MouseScrollDelta(), Vec2(0, 3));
  input.Push(InputEvent::KeyPress(Key::A));  // a repeat
  app.Frame(kFrame);
  EXPECT_EQ(seen(Key::Backquote), (Seen{false, false, true}));
  EXPECT_EQ(seen(Key::A), (Seen{true, false, false}));
  // The wheel reports the movement of one frame: 1 + 2 = 3 before, and zero again as no wheel
  // event came since.
  EXPECT_EQ(input.MouseScrollDelta(), Vec2(0, 0));
  input.Push(InputEvent::KeyRelease(Key::A));
  app.Frame(kFrame);
  EXPECT_EQ(seen(Key::A), (Seen{false, false, true}));
  app.Frame(kFrame);
  EXPECT_EQ(seen(Key::A), (Seen{false, false, false}));
  // Asking for Key::Unknown is allowed and reads as not pressed.
  EXPECT_EQ(seen(Key::Unknown), (Seen{false, false, false}));
}

}  // namespace
