// The animator through the frame loop: hashed parameters, transitions, clip
// sampling, show and hide tracks, animation events and looping clips.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/data/event.h"
#include "tests/engine/anim/anim_fixture.h"

using namespace engine;

namespace anim_test {
namespace {

constexpr double kStep = 0.25;  // an exact binary fraction keeps clip times exact

// The path is relative to the animator's own object: an empty one means that object, "Body/Hat" a
// child of its child.
AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<AnimationKey> keys,
                     KeyEase ease = KeyEase::Linear) {
  AnimationTrack t;
  t.path = std::move(path);
  t.property = property;
  t.ease = ease;
  t.keys = std::move(keys);
  return t;
}

// Without a clip the state has nothing to play, which is enough for tests that only watch
// transitions.
AnimatorState State(std::string name, AnimationClip clip = {}) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  return s;
}

// Makes a transition with a single condition; "*" as the source stands for any state. The
// comparison value stays 0 because triggers and bools have nothing to compare with.
AnimatorTransition Transition(std::string from, std::string to, std::string parameter,
                              ConditionMode mode = ConditionMode::Trigger) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions.push_back({std::move(parameter), mode, 0.0f});
  return t;
}

// Builds Hero > Body > Hat. Members are initialised in the order they are declared, so each parent
// must stand above its child, and hero above its components.
class AnimatorTest : public AnimFixture {
 protected:
  SceneObject& hero = scene.CreateObject("Hero");
  SceneObject& body = scene.CreateObject("Body", &hero.GetTransform());
  SceneObject& hat = scene.CreateObject("Hat", &body.GetTransform());
  Animator& animator = hero.AddComponent<Animator>();
  DeathNote& note = hero.AddComponent<DeathNote>();

  void Frames(int n, double dt = kStep) { app.RunFrames(n, dt); }
};

TEST(AnimatorHash, IsFnv1aStableAndDistinctForTheGameNames) {
  // Reference values of 32-bit FNV-1a.
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
  // One round by hand: 0x811c9dc5 xor 0x61 is 0x811c9da4; times 0x01000193, keeping the low 32
  // bits, that is 0xe40c292c. The cast keeps the bits, so the int is negative.
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
  // Checked by the compiler, so the hash stays usable in constants and gives the same result for a
  // literal and a std::string.
  static_assert(Animator::StringToHash("Die") == Animator::StringToHash(std::string("Die")));
  const char* names[] = {"Die",       "NextStage", "Idle",       "DeathBackward", "DeathForward",
                         "FightIdle", "Jump",      "JoyfulJump", "MoveSpeed"};
  std::set<int> hashes;
  for (const char* n : names) hashes.insert(Animator::StringToHash(n));
  // A set drops duplicates, so equal sizes mean that no two names collide.
  EXPECT_EQ(hashes.size(), std::size(names));
  EXPECT_NE(Animator::StringToHash("Die"), Animator::StringToHash("die"));
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
  animator.parameters = {{"Die", AnimatorParameterType::Trigger, 0.0f}};
  animator.states = {State("Idle"), State("Dead")};
  // Both transitions listen to the same trigger, so one that was not consumed would carry the
  // animator straight on from Dead to Idle.
  animator.transitions = {Transition("*", "Dead", "Die"), Transition("Dead", "Idle", "Die")};
  // The first frame enters the first state in the list.
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");

  const int die = Animator::StringToHash("Die");
  animator.SetTrigger(die);
  EXPECT_TRUE(animator.GetTrigger(die));
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Dead");
  EXPECT_FALSE(animator.GetTrigger(die)) << "the transition consumes the trigger";
  Frames(3);
  EXPECT_EQ(animator.CurrentStateName(), "Dead") << "a consumed trigger does not fire Dead -> Idle";

  // A trigger nothing tests yet stays set until a transition uses it;
  // ResetTrigger clears it.
  animator.SetTrigger("Die");
  // Set and cleared between two frames, so no transition gets to see it.
  animator.ResetTrigger("Die");
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Dead");
  animator.SetTrigger("Die");
  Frames(1);
  // The "*" transition is listed first and its condition holds too, yet the animator reaches Idle:
  // "*" does not re-enter the state it is already in.
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AWiredEventFiresATriggerByName) {
  animator.parameters = {{"NextStage", AnimatorParameterType::Trigger, 0.0f}};
  Event<std::string> onCollected;
  // Bound by operation name at run time, so the event's string argument has to select the
  // SetTrigger that takes a name, not the one that takes a hash.
  ASSERT_TRUE(onCollected.AddHandler(animator, "SetTrigger"));
  onCollected.Invoke("NextStage");
  // No frame has run since the call, so no transition could have consumed the trigger.
  EXPECT_TRUE(animator.GetTrigger(Animator::StringToHash("NextStage")));
}

TEST_F(AnimatorTest, BoolConditionsHoldWhileTheBoolIsSet) {
  animator.parameters = {{"Running", AnimatorParameterType::Bool, 0.0f}};
  animator.states = {State("Idle"), State("Run")};
  animator.transitions = {Transition("Idle", "Run", "Running", ConditionMode::If),
                          Transition("Run", "Idle", "Running", ConditionMode::IfNot)};
  Frames(2);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetBool("Running", true);
  // Several frames show that the state holds: the way back needs the bool to be false, so the two
  // transitions cannot alternate.
  Frames(3);
  EXPECT_EQ(animator.CurrentStateName(), "Run");
  EXPECT_TRUE(animator.GetBool("Running")) << "a bool is not consumed";
  animator.SetBool("Running", false);
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
  animator.parameters = {{"Speed", AnimatorParameterType::Float, 2.0f}};
  animator.SetTrigger("Nope");
  // Speed is declared as a float, so this must warn and leave its 2.0 alone. With the unknown
  // trigger above, that makes two warnings.
  animator.SetBool("Speed", true);
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.0f);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning), 2u);
  animator.SetFloat("Speed", 0.5f);
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
}

TEST_F(AnimatorTest, TracksInterpolatePositionRotationAndScaleAtMidTimes) {
  AnimationClip clip;
  // No length is set, so the clip lasts until its last key at 1 s. After one frame the position is
  // a quarter of the way: 4 * 0.25 = 1 and 2 * 0.25 = 0.5.
  clip.tracks = {Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {4, 2, 0}}}),
                 Track("Body", AnimatedProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}}),
                 Track("Body/Hat", AnimatedProperty::Scale, {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}}, KeyEase::InOut)};
  animator.states = {State("Move", clip)};
  Frames(1);  // 0.25 s
  EXPECT_NEAR(hero.GetTransform().LocalPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(hero.GetTransform().LocalPosition().y, 0.5f, 1e-5f);
  Frames(1);  // 0.5 s
  EXPECT_NEAR(ToEuler(body.GetTransform().LocalRotation()).y, 45.0f, 1e-3f);
  EXPECT_NEAR(hat.GetTransform().LocalScale().x, 2.0f, 1e-5f) << "eased in and out: half way at half time";
  Frames(1);  // 0.75 s: eased 0.84375 of the way
  // The ease is 3t^2 - 2t^3: at t = 0.75 that is 1.6875 - 0.84375 = 0.84375, so the scale is
  // 2.6875.
  EXPECT_NEAR(hat.GetTransform().LocalScale().x, 1.0f + 2.0f * 0.84375f, 1e-5f);
  Frames(4);  // past the end of a clip that does not loop: the last pose holds
  EXPECT_NEAR(hero.GetTransform().LocalPosition().x, 4.0f, 1e-5f);
  EXPECT_NEAR(ToEuler(body.GetTransform().LocalRotation()).y, 90.0f, 1e-3f);
  // 1.75 s have been played, but the time of a clip that does not loop stops at its length.
  EXPECT_FLOAT_EQ(animator.StateTime(), 1.0f);
}

TEST_F(AnimatorTest, ActiveTrackHidesAndShowsAtItsKeys) {
  AnimationClip clip;
  clip.tracks = {Track("Body", AnimatedProperty::Active, {{0.5f, {0, 0, 0}}, {1.0f, {1, 1, 1}}})};
  // Longer than the last key, so the clip is still playing when the body is shown again.
  clip.length = 1.5f;
  animator.states = {State("Blink", clip)};
  Frames(1);  // 0.25 s: before the first key, its value holds
  EXPECT_FALSE(body.ActiveSelf());
  // Shown by hand, so the next check proves that the track writes its value again and not that the
  // body merely stayed hidden.
  body.SetActive(true);
  Frames(1);  // 0.5 s
  EXPECT_FALSE(body.ActiveSelf());
  // The track names only Body; Hat is hidden through its parent.
  EXPECT_FALSE(hat.ActiveInHierarchy());
  Frames(1);  // 0.75 s: a show/hide track does not blend
  EXPECT_FALSE(body.ActiveSelf());
  Frames(1);  // 1 s
  EXPECT_TRUE(body.ActiveSelf());
  EXPECT_TRUE(hat.ActiveInHierarchy());
}

TEST_F(AnimatorTest, EventIsCalledOnceAtItsTimeAlsoWhenAFrameJumpsPastIt) {
  struct Case {
    double dt;
    int framesBefore;  // frames that end before the event's time
  };
  // Steps of 0.25 and 1/64 land exactly on 1 s, after 0.75 and 63/64. Steps of 0.3 go from 0.9 to
  // 1.2, so the event has to be found inside the span the frame covered.
  for (const Case c : {Case{0.25, 3}, Case{0.3, 3}, Case{1.0 / 64.0, 63}}) {
    SCOPED_TRACE(c.dt);
    note.died = 0;
    AnimationClip clip;
    clip.tracks = {Track("", AnimatedProperty::Scale, {{0.0f, {1, 1, 1}}, {1.0f, {0, 0, 0}}})};
    clip.events = {{1.0f, "DeathNote", "OnDied"}};
    // Leaves a second of clip after the event, so it is not tested as an event at the end.
    clip.length = 2.0f;
    animator.states = {State("Die", clip)};
    // The animator is shared by the cases and has played the previous clip, so it must start over
    // with the new one.
    animator.Rebind();
    Frames(c.framesBefore, c.dt);
    EXPECT_EQ(note.died, 0);
    Frames(1, c.dt);
    EXPECT_EQ(note.died, 1);
    // A scale of zero shows that the tracks were applied before the operation was called.
    EXPECT_NEAR(note.scaleAtDeath.x, 0.0f, 1e-5f) << "the event sees the pose at its time";
    Frames(10, 0.25);
    EXPECT_EQ(note.died, 1) << "once per pass";
  }
}

TEST_F(AnimatorTest, EventsAtTheStartAndEndOfAClipThatDoesNotLoopFireOnce) {
  AnimationClip clip;
  clip.length = 0.5f;
  // One event at each edge: a span that left out its start would miss the first, and one that left
  // out its end the second.
  clip.events = {{0.0f, "DeathNote", "OnDied"}, {0.5f, "DeathNote", "OnDied"}};
  animator.states = {State("Die", clip)};
  Frames(1);
  EXPECT_EQ(note.died, 1);
  // The first of these frames reaches 0.5 s. The other four stay at the end and must not fire the
  // event again.
  Frames(5);
  EXPECT_EQ(note.died, 2);
}

TEST_F(AnimatorTest, LoopingClipWrapsAndFiresItsEventEveryPass) {
  AnimationClip clip;
  clip.loop = true;
  clip.length = 1.0f;
  clip.tracks = {Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {4, 0, 0}}})};
  clip.events = {{0.5f, "DeathNote", "OnDied"}};
  animator.states = {State("Spin", clip)};
  Frames(5);  // 1.25 s
  // 1.25 s wraps to 0.25 s, so x is 4 * 0.25 = 1. NormalizedTime does not wrap and keeps the
  // finished pass in its whole part.
  EXPECT_NEAR(hero.GetTransform().LocalPosition().x, 1.0f, 1e-5f);
  EXPECT_EQ(note.died, 1);
  EXPECT_NEAR(animator.NormalizedTime(), 1.25f, 1e-5f);
  app.Frame(0.3);
  app.Frame(0.3);
  app.Frame(0.3);  // 2.15 s: the second pass's event at 1.5 s, the third's not yet
  EXPECT_EQ(note.died, 2);
  // 2.15 s wraps to 0.15 s, and 4 * 0.15 = 0.6. The tolerance is wider because 0.3 is not an exact
  // binary fraction.
  EXPECT_NEAR(hero.GetTransform().LocalPosition().x, 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, ExitTimeLeavesAStateWhenItsClipHasPlayedThatFar) {
  AnimationClip clip;
  clip.length = 1.0f;
  animator.states = {State("Intro", clip), State("Idle")};
  AnimatorTransition t;
  t.from = "Intro";
  t.to = "Idle";
  t.hasExitTime = true;
  // A share of the clip's length, here 0.75 s. Two frames reach 0.5 s and stay; the third lands
  // exactly on the limit and leaves, so reaching it is enough. The transition has no conditions,
  // so the time alone decides.
  t.exitTime = 0.75f;
  animator.transitions = {t};
  Frames(2);
  EXPECT_EQ(animator.CurrentStateName(), "Intro");
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BadEventsAndMissingPathsWarnInsteadOfFailing) {
  AnimationClip clip;
  clip.tracks = {Track("Body/Nobody", AnimatedProperty::Position, {{0.0f, {1, 1, 1}}})};
  // The good event comes last, so it runs only if the two bad ones before it do not end the loop.
  clip.events = {{0.0f, "DeathNote", "Missing"}, {0.0f, "DeathNote", "TakesValue"}, {0.0f, "DeathNote", "OnDied"}};
  animator.states = {State("S", clip)};
  // Two frames, so a missing path that warned every frame would push the count above three.
  Frames(2);
  EXPECT_EQ(note.died, 1) << "the good event still runs";
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning),
            3u);  // no such operation, one that needs a value, the path
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPose) {
  AnimationClip clip;
  clip.tracks = {Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {4, 0, 0}}})};
  animator.states = {State("Move", clip)};
  Frames(1);
  animator.SetEnabled(false);
  Frames(2);
  EXPECT_NEAR(hero.GetTransform().LocalPosition().x, 1.0f, 1e-5f);
  animator.SetEnabled(true);
  Frames(1);
  // 0.5 s of playing gives x = 2. Had the two disabled frames counted, the clip would be at its
  // end with x = 4.
  EXPECT_NEAR(hero.GetTransform().LocalPosition().x, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace anim_test
