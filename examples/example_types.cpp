#include "examples/example_types.h"

#include "engine/data/type_registry.h"
#include "examples/draw_ramp/ball_dropper.h"
#include "examples/draw_ramp/cup_thrower.h"
#include "examples/draw_ramp/ramp_drawer.h"

void RegisterExampleTypes(engine::TypeRegistry& registry) {
  registry.Register<RampDrawer>("RampDrawer");
  registry.Register<BallDropper>("BallDropper");
  registry.Register<CupThrower>("CupThrower");
  registry.Register<CupCounter>("CupCounter");
}
