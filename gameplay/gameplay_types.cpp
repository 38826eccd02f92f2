/*
 * Binds each gameplay component class to the string name under which the type registry knows it.
 * The strings are literals, so renaming a class leaves its registered name unchanged, while
 * changing a string changes the name that scene data must use. A new component needs both its
 * header included above and a line in the function below.
 */
#include "gameplay/gameplay_types.h"

#include "engine/data/type_registry.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/cutting/half_ball.h"
#include "gameplay/cutting/slash_area.h"
#include "gameplay/flippers/flipper.h"
#include "gameplay/flippers/flipper_click_detection.h"
#include "gameplay/flippers/pinball_impact.h"
#include "gameplay/hud/clear_view_layout.h"
#include "gameplay/hud/fail_line.h"
#include "gameplay/hud/level_goal_view.h"
#include "gameplay/hud/quiet_table.h"
#include "gameplay/obstacles/chibi.h"
#include "gameplay/obstacles/destructible_stone.h"
#include "gameplay/obstacles/rotators.h"
#include "gameplay/outcome/ball_counter.h"
#include "gameplay/outcome/ball_sensors.h"
#include "gameplay/outcome/level_rules.h"
#include "gameplay/pieces/ball_trail.h"
#include "gameplay/pieces/duplicator_gate.h"
#include "gameplay/sources/ball_releaser.h"
#include "gameplay/sources/container.h"
#include "gameplay/sources/gravity_controller.h"
#include "gameplay/stages/bladeroll_level_manager.h"
#include "gameplay/stages/stage_bottom_area.h"

void RegisterGameplayTypes(engine::TypeRegistry& registry) {
  registry.Register<Pinball>("Pinball");
  registry.Register<Flipper>("Flipper");
  // Registered as a component of its own because Flipper::Awake looks for it on the flipper's
  // object or its children and does not create it.
  registry.Register<PinballImpact>("PinballImpact");
  // Finds flippers by the tag Flipper::kTag and then by component, so an object needs both; the
  // tag is a separate string from the registered name, though spelled alike.
  registry.Register<FlipperClickDetection>("FlipperClickDetection");
  registry.Register<BallReleaser>("BallReleaser");
  registry.Register<Container>("Container");
  registry.Register<PinballContainer>("PinballContainer");
  registry.Register<GravityController>("GravityController");
  registry.Register<BallCounter>("BallCounter");
  registry.Register<LoseWithZeroBall>("LoseWithZeroBall");
  registry.Register<LoseOnDestruction>("LoseOnDestruction");
  registry.Register<DestructionArea>("DestructionArea");
  registry.Register<PinballCatcher>("PinballCatcher");
  registry.Register<PinballCollider>("PinballCollider");
  registry.Register<PinballDetector>("PinballDetector");
  registry.Register<DuplicatorGate>("DuplicatorGate");
  registry.Register<BallTrail>("BallTrail");
  // Its flipper reference ties it to a Flipper's start and end signals, which it subscribes to in
  // Awake.
  registry.Register<SlashArea>("SlashArea");
  // Relies on a Rigidbody on the same object, which registration does not check; HalfBall::Awake
  // logs an error when it is absent.
  registry.Register<HalfBall>("HalfBall");
  registry.Register<DestructibleStone>("DestructibleStone");
  registry.Register<DestructibleStoneCounter>("DestructibleStoneCounter");
  registry.Register<Chibi>("Chibi");
  registry.Register<ChibiKiller>("ChibiKiller");
  registry.Register<ConstantRotationAroundY>("ConstantRotationAroundY");
  registry.Register<KeepInitialOrientation>("KeepInitialOrientation");
  registry.Register<Rotate>("Rotate");
  registry.Register<StageBottomArea>("StageBottomArea");
  registry.Register<BladerollLevelManager>("BladerollLevelManager");
  registry.Register<FailLineText>("FailLineText");
  registry.Register<QuietTableAfterEnd>("QuietTableAfterEnd");
  registry.Register<ClearViewLayout>("ClearViewLayout");
  registry.Register<LevelGoalView>("LevelGoalView");
}
