#include "examples/example_types.h"

#include "engine/data/type_registry.h"
#include "examples/draw_ramp/ball_dropper.h"
#include "examples/draw_ramp/cup_thrower.h"
#include "examples/draw_ramp/ramp_drawer.h"
#include "examples/effects/demo_alpha_toggle.h"
#include "examples/effects/demo_pointer_drag.h"
#include "examples/profile/demo_profile_card.h"

void RegisterExampleTypes(engine::TypeRegistry& registry) {
  registry.Register<RampDrawer>("RampDrawer");
  registry.Register<BallDropper>("BallDropper");
  registry.Register<CupThrower>("CupThrower");
  registry.Register<CupCounter>("CupCounter");
  registry.Register<DemoPointerDrag>("DemoPointerDrag");
  registry.Register<DemoAlphaToggle>("DemoAlphaToggle");
  registry.Register<DemoProfileCard>("DemoProfileCard");
}
