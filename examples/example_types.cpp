#include "examples/example_types.h"

#include "engine/data/type_registry.h"
#include "examples/effects/demo_alpha_toggle.h"
#include "examples/effects/demo_pointer_drag.h"

void RegisterExampleTypes(engine::TypeRegistry& registry) {
  registry.Register<DemoPointerDrag>("DemoPointerDrag");
  registry.Register<DemoAlphaToggle>("DemoAlphaToggle");
}
