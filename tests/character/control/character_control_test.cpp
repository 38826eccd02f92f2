// The character root, its animation, input and movement controllers, with a real joystick and animator.

#include <gtest/gtest.h>

#include "character/control/ohc_character_animation_controller.h"
#include "character/control/ohc_character_controller.h"
#include "character/control/ohc_character_input_controller.h"
#include "character/control/ohc_character_movement_controller.h"
#include "character/control/ohc_continuous_character_movement_controller.h"
#include "tests/character/control/character_fixture.h"

namespace character_test {
namespace {

constexpr float kDt = static_cast<float>(kFrame);

// The mode is spliced into the JSON unescaped, so pass a plain steer mode name. The numbers are
// the factors that the expectations below repeat by hand: 6 for the distance, 2.5 for the
// animation float and 90 for the turn. Change them together.
std::string MovementJson(const std::string& mode) {
  return R"({"type": "OhcCharacterMovementSettings", "steerMode": ")" + mode +
         R"(", "speed": 6, "animationSpeed": 2.5, "rotationSpeed": 90})";
}

// A runner: the root with the character, input and (continuous) movement controllers and the animation
// controller; the animator on a child "Model", as a character's model carries it.
class RunnerTest : public CharacterFixture {
 protected:
  // Members initialise in the order declared, after the whole base fixture. The model is parented
  // to the runner and the animator sits on the model, so each has to stay below what it uses.
  Joystick& pad = MakePad();
  // The base constructor has already pointed the resources at the temporary folder, so this load
  // finds the file Asset() has just written.
  OhcCharacterAnimationParameterSettings& parameters = Asset<OhcCharacterAnimationParameterSettings>(
      "Parameters", R"({"type": "OhcCharacterAnimationParameterSettings"})");
  SceneObject& runner = scene.CreateObject("Runner");
  SceneObject& model = scene.CreateObject("Model", &runner.GetTransform());
  Animator& animator = MakeAnimator(model);
  OhcCharacterController& root = runner.AddComponent<OhcCharacterController>();
  OhcCharacterInputController& inputController = runner.AddComponent<OhcCharacterInputController>();
  OhcCharacterAnimationController& animation = runner.AddComponent<OhcCharacterAnimationController>();
  const int moveSpeed = Animator::StringToHash("MoveSpeed");

  RunnerTest() { animation.SetParameterSettings(&parameters); }

  // Writes and loads the settings under the mode's own name and puts the chosen controller on the
  // runner. Tests drive the plain one by calling Move(); the continuous one asks to move every
  // frame, so with it a mere Frame() can shift the runner.
  OhcCharacterMovementController& AddMovement(const std::string& mode, bool continuous) {
    auto& settings = Asset<OhcCharacterMovementSettings>(mode, MovementJson(mode));
    OhcCharacterMovementController& movement = continuous
                                                   ? runner.AddComponent<OhcContinuousCharacterMovementController>()
                                                   : runner.AddComponent<OhcCharacterMovementController>();
    movement.SetSettings(&settings);
    return movement;
  }
};

// The z check pins down the order inside Move(): the step uses the forward from before the turn.
// Had the turn come first, part of the step would show up on z. For {-0.5, 1} the runner goes 6 *
// kDt along +x and ends at a yaw of 90 - 45 * kDt.
TEST_F(RunnerTest, MoveRunsAlongTheCharactersOwnForwardAndTurnsAboutItsUp) {
  struct Case {
    float h, v;
    float distance;  // along the starting forward, in units of speed * frame time
    float yaw;       // degrees, in units of rotationSpeed * frame time
  };
  // No vertical input runs forward at full speed; the axis scales it, and a negative one runs backward.
  const Case cases[] = {{0, 0, 1, 0}, {0, 0.5f, 0.5f, 0}, {0, -1, -1, 0}, {1, 0, 1, 1}, {-0.5f, 1, 1, -0.5f}};
  OhcCharacterMovementController& movement = AddMovement("AllDirections", false);
  // Move() takes no time step, so a frame of kFrame runs before it, and the expected distances
  // scale with that.
  Frame();
  for (const Case& c : cases) {
    // Facing world +x, so that "forward" has to be the character's own.
    runner.GetTransform().SetPositionAndRotation(Vec3(1, 0, 2), Euler(0, 90, 0));
    // Cleared for each case, so that the 2.5 below is this Move()'s own write and not left over
    // from the one before.
    animator.SetFloat(moveSpeed, 0.0f);
    movement.Move(c.h, c.v);
    const Vec3 moved = runner.GetTransform().Position() - Vec3(1, 0, 2);
    EXPECT_NEAR(moved.x, c.distance * 6 * kDt, 1e-5) << c.h << ", " << c.v;
    EXPECT_NEAR(moved.z, 0.0f, 1e-5);
    EXPECT_NEAR(Yaw(runner.GetTransform()), 90.0f + c.yaw * 90 * kDt, 1e-3);
    EXPECT_FLOAT_EQ(animator.GetFloat(moveSpeed), 2.5f);
  }
  // Move(h) is Move(h, 0): full speed forward.
  runner.GetTransform().SetPositionAndRotation(Vec3(0.0f), kIdentityRotation);
  movement.Move(0.0f);
  EXPECT_NEAR(runner.GetTransform().Position().z, 6 * kDt, 1e-5);
}

// Here the pad drives the continuous controller through real frames. Each case adds a fresh
// controller with its own mode and removes it at the end; the runner and its animator are shared,
// so their state is reset.
TEST_F(RunnerTest, TheSteerModeChoosesWhichJoystickAxesMoveTheCharacter) {
  struct Case {
    const char* mode;
    // Divided by the range this gives the axes: {-50, 0} reads as -0.5 and 0, so the runner turns
    // by -45 * kDt degrees and, without vertical input, runs at full speed.
    Vec2 pad;        // pad offset in pixels (range 100)
    float distance;  // per frame, in units of speed * frame time
    float yaw;       // per frame, in units of rotationSpeed * frame time
    float animSpeed;
  };
  const Case cases[] = {
      {"Horizontal", {0, 50}, 1, 0, 2.5f},  // the vertical axis is not read: full speed
      {"AllDirections", {0, 50}, 0.5f, 0, 2.5f}, {"AllDirections", {0, -100}, -1, 0, 2.5f},
      {"Horizontal", {100, 0}, 1, 1, 2.5f},      {"AllDirections", {-50, 0}, 1, -0.5f, 2.5f},
      {"Vertical", {100, 100}, 0, 0, 0},  // nothing moves, nothing animates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    OhcCharacterMovementController& movement = AddMovement(c.mode, true);
    runner.GetTransform().SetPositionAndRotation(Vec3(0.0f), kIdentityRotation);
    // A 2.5 left by the case before must neither pass for a fresh write nor fail the Vertical
    // case, which expects 0.
    animator.SetFloat(moveSpeed, 0.0f);
    Hold(c.pad);
    // Taken after Hold(), which runs two frames of its own in which the controller can already
    // move and turn the runner. Only the change over the single frame below is compared.
    const Vec3 before = runner.GetTransform().Position();
    const float yawBefore = Yaw(runner.GetTransform());
    Frame();
    // The heading may have changed over those frames, so only the length is compared. A length has
    // no sign: a distance of -1 also expects 6 * kDt.
    const Vec3 step = runner.GetTransform().Position() - before;
    // The step runs along the forward after the last frame's turn.
    EXPECT_NEAR(glm::length(step), std::fabs(c.distance) * 6 * kDt, 1e-4);
    EXPECT_NEAR(Yaw(runner.GetTransform()) - yawBefore, c.yaw * 90 * kDt, 1e-3);
    EXPECT_FLOAT_EQ(animator.GetFloat(moveSpeed), c.animSpeed);
    Release();
    // Removed, with a frame for the removal to take effect, before the next case adds its own
    // controller; two of them would both move the runner.
    movement.Destroy();
    Frame();
  }
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(RunnerTest, NoInputNeverTurnsTheCharacterAndKeepsItFinite) {
  OhcCharacterMovementController& movement = AddMovement("AllDirections", false);
  Frame();
  // From an unrotated start a reset to identity would go unnoticed, hence the 30 degrees.
  const Quat start = Euler(0, 30, 0);
  runner.GetTransform().SetRotation(start);
  for (int i = 0; i < 10; ++i) movement.Move(0.0f, 0.0f);
  EXPECT_TRUE(IsFinite(runner.GetTransform().Rotation()));
  EXPECT_TRUE(IsFinite(runner.GetTransform().Position()));
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped. The limit leaves room for a turn of about 0.16 degrees over all ten moves.
  EXPECT_GT(std::fabs(glm::dot(runner.GetTransform().Rotation(), start)), 0.999999f);
  const Vec3 before = runner.GetTransform().Position();
  // One NaN axis cancels the whole move; the valid vertical 1 would otherwise carry the runner
  // forward. The exact comparison would also fail on a NaN position, since NaN equals nothing.
  movement.Move(std::nanf(""), 1.0f);
  EXPECT_EQ(runner.GetTransform().Position(), before);
  EXPECT_TRUE(IsFinite(runner.GetTransform().Rotation()));
}

TEST_F(RunnerTest, ADeathLatchesAndStopsEveryMoveUntilItIsCleared) {
  OhcCharacterMovementController& movement = AddMovement("AllDirections", false);
  Frame();
  movement.Move(0.0f, 1.0f);
  // Fatal if it fails: the 0 expected after the death means something only if the float was 2.5
  // before it.
  ASSERT_FLOAT_EQ(animator.GetFloat(moveSpeed), 2.5f);
  animation.PlayDeathForwardAnimation();
  EXPECT_TRUE(animation.IsDeath());
  EXPECT_FLOAT_EQ(animator.GetFloat(moveSpeed), 0.0f);
  EXPECT_TRUE(animator.GetTrigger(Animator::StringToHash("DeathForward")));
  const Vec3 position = runner.GetTransform().Position();
  const Quat rotation = runner.GetTransform().Rotation();
  // Both ways of asking are refused while the death holds: with explicit axes, and without
  // arguments, where the axes come from the input controller.
  for (int i = 0; i < 5; ++i) {
    movement.Move(1.0f, 1.0f);
    movement.Move();
    Frame();
  }
  // Compared without tolerance, as a blocked move must not shift the runner even by a rounding
  // error.
  EXPECT_EQ(runner.GetTransform().Position(), position);
  EXPECT_EQ(runner.GetTransform().Rotation(), rotation);
  EXPECT_FLOAT_EQ(animator.GetFloat(moveSpeed), 0.0f);
  // Other animations do not clear it; a user may.
  animation.PlayJumpAnimation();
  EXPECT_TRUE(animation.IsDeath());
  // Clearing the flag is enough for moves to work again; neither the animation nor the movement
  // controller has to be set up anew.
  animation.SetIsDeath(false);
  movement.Move(0.0f, 1.0f);
  EXPECT_NE(runner.GetTransform().Position(), position);
  animation.PlayDeathBackwardAnimation();
  EXPECT_TRUE(animation.IsDeath());
  EXPECT_TRUE(animator.GetTrigger(Animator::StringToHash("DeathBackward")));
}

// No frame runs in this test, so the calls have to reach the animator on the child before the
// first one.
TEST_F(RunnerTest, EachAnimationStopsTheMovementAndFiresItsOwnTrigger) {
  using Play = void (OhcCharacterAnimationController::*)();
  const std::pair<Play, const char*> cases[] = {
      {&OhcCharacterAnimationController::PlayIdleAnimation, "Idle"},
      {&OhcCharacterAnimationController::PlayFightIdleAnimation, "FightIdle"},
      {&OhcCharacterAnimationController::PlayJumpAnimation, "Jump"},
      {&OhcCharacterAnimationController::PlayJoyfulJumpAnimation, "JoyfulJump"},
  };
  for (const auto& [play, trigger] : cases) {
    // The value goes to the animator as it is, so 3 shows up unchanged, whereas the movement
    // controller's Move() writes the 2.5 from its settings.
    animation.Move(3.0f);
    ASSERT_FLOAT_EQ(animator.GetFloat(moveSpeed), 3.0f);
    (animation.*play)();
    EXPECT_FLOAT_EQ(animator.GetFloat(moveSpeed), 0.0f) << trigger;
    EXPECT_TRUE(animator.GetTrigger(Animator::StringToHash(trigger))) << trigger;
    EXPECT_FALSE(animation.IsDeath());
    animator.ResetTrigger(Animator::StringToHash(trigger));
  }
  EXPECT_EQ(Warnings(), 0u);
}

// The root was added before the other controllers and no frame runs before these checks, so its
// accessors have to find components that were added later.
TEST_F(RunnerTest, TheRootFindsItsCollaboratorsOnItsObjectFirstThenAmongItsChildren) {
  OhcCharacterMovementController& movement = AddMovement("Horizontal", false);
  EXPECT_EQ(root.AnimationController(), &animation);
  EXPECT_EQ(root.InputController(), &inputController);
  EXPECT_EQ(root.MovementController(), &movement);
  EXPECT_EQ(movement.AnimationController(), &animation);
  EXPECT_EQ(animation.Animator(), &animator);  // on the child
  // A controller on the object itself wins over one on a child; once the cached one goes, the next is found.
  SceneObject& other = scene.CreateObject("Other");
  Animator& own = MakeAnimator(other);
  SceneObject& otherChild = scene.CreateObject("Child", &other.GetTransform());
  MakeAnimator(otherChild);
  auto& otherAnimation = other.AddComponent<OhcCharacterAnimationController>();
  EXPECT_EQ(otherAnimation.Animator(), &own);
  // The removal takes a frame, after which this reference must not be used. The controller has to
  // drop its cached animator and search again, which now leads to the child's.
  own.Destroy();
  Frame();
  EXPECT_EQ(otherAnimation.Animator(), otherChild.GetComponent<Animator>());
}

TEST_F(RunnerTest, CustomParameterNamesAreHashedAsSoonAsTheSettingsLoad) {
  // Only two names are given; the others keep their defaults, as the Idle check shows.
  auto& custom = Asset<OhcCharacterAnimationParameterSettings>(
      "Custom", R"({"type": "OhcCharacterAnimationParameterSettings", "moveSpeedParameterName": "Speed",
                    "jumpParameterName": "Hop"})");
  EXPECT_EQ(custom.MoveSpeedParameterHashId(), Animator::StringToHash("Speed"));
  EXPECT_EQ(custom.JumpParameterHashId(), Animator::StringToHash("Hop"));
  EXPECT_EQ(custom.IdleParameterHashId(), Animator::StringToHash("Idle"));
  EXPECT_EQ(parameters.DeathForwardParameterHashId(), Animator::StringToHash("DeathForward"));
  // The model now carries two animators, so this one is handed over explicitly below and not left
  // to the search.
  Animator& named = MakeAnimator(model, "Speed");
  named.parameters.push_back({"Hop", AnimatorParameterType::Trigger, 0.0f});
  // MakeAnimator() bound the parameters before Hop was added, so they are bound again to include
  // it.
  named.Rebind();
  animation.SetAnimator(&named);
  animation.SetParameterSettings(&custom);
  Frame();  // the root initialises the animation before its first frame
  // The jump that follows also stops the movement, which is why Speed reads 0 below and not 1.5.
  animation.Move(1.5f);
  animation.PlayJumpAnimation();
  EXPECT_FLOAT_EQ(named.GetFloat("Speed"), 0.0f);
  EXPECT_TRUE(named.GetTrigger(Animator::StringToHash("Hop")));
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(RunnerTest, WithoutAJoystickTheInputKeepsWhatWasSet) {
  // The pad goes with its object, so the fixture's reference to it must not be used from here on.
  pad.Owner().Destroy();
  Frame();
  inputController.SetHorizontalAxisValue(0.25f);
  inputController.SetVerticalAxisValue(-0.5f);
  EXPECT_FLOAT_EQ(inputController.HorizontalAxisValue(), 0.25f);
  EXPECT_FLOAT_EQ(inputController.VerticalAxisValue(), -0.5f);
  // Both getters have looked for a joystick by now, yet they share a single warning.
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning, "The character input controller finds no joystick"), 1u);
}

TEST_F(RunnerTest, TheJoystickAxesReplaceWhatWasSet) {
  inputController.SetHorizontalAxisValue(0.9f);
  Hold({-40, 70});
  EXPECT_FLOAT_EQ(inputController.HorizontalAxisValue(), -0.4f);
  EXPECT_FLOAT_EQ(inputController.VerticalAxisValue(), 0.7f);
  // A released pad reads 0 and still counts as the source, so the 0.9 set at the start does not
  // come back.
  Release();
  EXPECT_FLOAT_EQ(inputController.HorizontalAxisValue(), 0.0f);
}

// Pieces missing from a character: each is warned about once and the call does nothing.
class MissingCollaboratorTest : public CharacterFixture {
 protected:
  // A pad is present so that an input controller does not add a missing joystick to the warnings
  // counted below.
  Joystick& pad = MakePad();
  SceneObject& object = scene.CreateObject("Lonely");
};

TEST_F(MissingCollaboratorTest, AMovementControllerWithoutItsPiecesWarnsOnceAndStaysPut) {
  struct Case {
    // In each case exactly one of the three is false, and the warning names that piece.
    bool settings, animation, input;
    const char* warning;
  };
  const Case cases[] = {
      {false, true, true, "The character movement controller has no movement settings"},
      {true, false, true, "The character movement controller finds no animation controller"},
      {true, true, false, "The character movement controller finds no input controller"},
  };
  auto& settings = Asset<OhcCharacterMovementSettings>("Move", MovementJson("AllDirections"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // The log belongs to the application, which lasts for all three cases, so each one counts from
    // an empty log.
    app.GetLog().Clear();
    SceneObject& o = scene.CreateObject("Piece");
    auto& movement = o.AddComponent<OhcContinuousCharacterMovementController>();
    if (c.settings) movement.SetSettings(&settings);
    if (c.input) o.AddComponent<OhcCharacterInputController>().SetHorizontalAxisValue(0.0f);
    if (c.animation) {
      auto& animation = o.AddComponent<OhcCharacterAnimationController>();
      MakeAnimator(o);
      animation.SetParameterSettings(&Asset<OhcCharacterAnimationParameterSettings>(
          "Parameters", R"({"type": "OhcCharacterAnimationParameterSettings"})"));
    }
    Frames(5);  // the continuous controller asks to move every frame
    EXPECT_EQ(o.GetTransform().Position(), Vec3(0.0f));
    // Explicit axes bypass the input controller, so in the third case these calls do move and turn
    // the object. Without settings or an animation controller they are refused, and the single
    // warning covers the five frames and both calls.
    movement.Move(1.0f, 1.0f);
    movement.Move(1.0f);
    EXPECT_EQ(app.GetLog().Count(LogLevel::Warning, c.warning), 1u);
    EXPECT_EQ(Warnings(), 1u);
    // Direct moves need no input controller.
    EXPECT_EQ(o.GetTransform().Position() != Vec3(0.0f), !c.input);
    EXPECT_EQ(o.GetTransform().Rotation() != kIdentityRotation, !c.input);
    o.Destroy();
    Frame();
  }
}

// Three stages on one object: no animation controller, then one without settings, then one without
// an animator. The log is not cleared in between, so the total of 3 at the end also shows that
// nothing else warned.
TEST_F(MissingCollaboratorTest, TheAnimationPiecesWarnOnceEach) {
  auto& root = object.AddComponent<OhcCharacterController>();
  Frames(3);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning, "The character controller finds no animation controller"), 1u);
  // A missing movement controller gives null without a warning; the total below leaves no room for
  // one.
  EXPECT_EQ(root.MovementController(), nullptr);

  auto& animation = object.AddComponent<OhcCharacterAnimationController>();
  for (int i = 0; i < 3; ++i) animation.PlayJumpAnimation();
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning, "The character animation controller has no parameter settings"), 1u);
  animation.SetParameterSettings(&Asset<OhcCharacterAnimationParameterSettings>(
      "Parameters", R"({"type": "OhcCharacterAnimationParameterSettings"})"));
  for (int i = 0; i < 3; ++i) animation.Move(1.0f);
  animation.PlayDeathForwardAnimation();
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning, "The character animation controller finds no animator"), 1u);
  EXPECT_TRUE(animation.IsDeath());  // the death latches without an animator
  EXPECT_EQ(Warnings(), 3u);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace character_test
