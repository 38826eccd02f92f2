/*
 * Maps the type strings used by the example scenes to their component classes. The included
 * headers supply the class definitions, so a new example component needs both its header and a
 * Register line here. The strings match the class names by convention only; scene files depend on
 * the strings.
 */
#include "examples/example_types.h"

#include "engine/data/type_registry.h"
#include "examples/ai/demo_ai_agent.h"
#include "examples/ai/demo_coin_chase.h"
#include "examples/draw_ramp/ball_dropper.h"
#include "examples/draw_ramp/cup_thrower.h"
#include "examples/draw_ramp/ramp_drawer.h"
#include "examples/effects/demo_alpha_toggle.h"
#include "examples/effects/demo_pointer_drag.h"
#include "examples/profile/demo_profile_card.h"
#include "examples/runner/runner_follow_camera.h"
#include "examples/runner/runner_steer_driver.h"
#include "examples/showroom/demo_showroom_switcher.h"
#include "examples/swipe/axis_steered_block.h"
#include "examples/swipe/swipe_readout.h"

void RegisterExampleTypes(engine::TypeRegistry& registry) {
  registry.Register<RampDrawer>("RampDrawer");
  registry.Register<BallDropper>("BallDropper");
  registry.Register<CupThrower>("CupThrower");
  // CupCounter is declared in cup_thrower.h beside CupThrower, so it has no include of its own.
  registry.Register<CupCounter>("CupCounter");
  registry.Register<DemoPointerDrag>("DemoPointerDrag");
  registry.Register<DemoAlphaToggle>("DemoAlphaToggle");
  registry.Register<SwipeReadout>("SwipeReadout");
  registry.Register<AxisSteeredBlock>("AxisSteeredBlock");
  registry.Register<RunnerFollowCamera>("RunnerFollowCamera");
  registry.Register<RunnerSteerDriver>("RunnerSteerDriver");
  registry.Register<DemoAiAgent>("DemoAiAgent");
  // The chase is split in two: DemoCoinChase names the coin as the target, and DemoHoppingCoin
  // sits on the coin and looks for agents. Neither refers to the other's class.
  registry.Register<DemoCoinChase>("DemoCoinChase");
  registry.Register<DemoHoppingCoin>("DemoHoppingCoin");
  registry.Register<DemoShowroomSwitcher>("DemoShowroomSwitcher");
  registry.Register<DemoProfileCard>("DemoProfileCard");
}
