#pragma once
// A headless application with the animator registered, a scene, and a component
// whose operations animation events can call.

#include <gtest/gtest.h>

#include "engine/anim/anim_types.h"
#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/type_builder.h"
#include "engine/data/type_registry.h"
#include "tests/support/test_app.h"

namespace anim_test {

// Counts its calls and notes the owner's scale at the last one.
class DeathNote : public engine::Component {
 public:
  int died = 0;
  engine::Vec3 scaleAtDeath{-1.0f};
  void OnDied() {
    ++died;
    scaleAtDeath = Owner().GetTransform().LocalScale();
  }
  void TakesValue(int) {}
  static void Reflect(engine::TypeBuilder<DeathNote>& t) {
    t.Operation("OnDied", &DeathNote::OnDied).Operation("TakesValue", &DeathNote::TakesValue);
  }
};

class AnimFixture : public ::testing::Test {
 protected:
  AnimFixture() {
    auto& registry = engine::TypeRegistry::Of(app);
    engine::RegisterAnimTypes(registry);
    registry.Register<DeathNote>("DeathNote");
  }

  engine::Application app{testing_support::QuietOptions()};
  engine::Scene& scene = app.Scenes().CreateScene("Anim");
};

}  // namespace anim_test
