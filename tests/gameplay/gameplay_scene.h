#pragma once
// A headless application with the game's types registered, a running level scene to build
// balls, flippers and level pieces in, and helpers to run it step by step.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/data/core_types.h"
#include "engine/data/type_registry.h"
#include "engine/input/input_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/events/game_events.h"
#include "gameplay/gameplay_types.h"
#include "level/events/ohc_level_events.h"
#include "level/level_types.h"
#include "tests/support/test_app.h"

namespace gameplay_test {

using namespace engine;
using testing_support::EventRecorder;

inline constexpr float kRadius = 0.25f;

inline Application& RegisterTypes(Application& app) {
  TypeRegistry& registry = TypeRegistry::Of(app);
  RegisterCoreTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterInputTypes(registry);
  RegisterLevelTypes(registry);
  RegisterGameplayTypes(registry);
  return app;
}

// How a ball is made: its Pinball settings are set before the ball's creation step runs.
struct BallOptions {
  Vec3 position{0.0f};
  Quat rotation = kIdentityRotation;
  bool gravity = false;
  std::function<void(Pinball&)> settings{};
  Transform* parent = nullptr;
};

class GameplayScene : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  Application& registered = RegisterTypes(app);
  Scene& scene = app.Scenes().CreateScene("Level");
  PhysicsWorld& world = PhysicsWorld::Of(app);

  double Step() const { return app.Options().fixedStep; }

  // Frames that hold exactly one physics step each.
  void Steps(int steps) {
    for (int i = 0; i < steps; ++i) app.Frame(Step());
  }

  static void StartLevel() { OrvMessageBus::Publish(OhcLevelEvents::OnStart()); }

  // An object built inactive: `build` adds its components, then it becomes live, so that
  // every setting is in place when the creation steps run.
  SceneObject& Make(std::string name, const std::function<void(SceneObject&)>& build, Transform* parent = nullptr) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    o.SetActive(false);
    build(o);
    o.SetActive(true);
    return o;
  }

  // A ball: tagged "Pinball", a rigid body without drag, a sphere collider and a Pinball.
  Pinball& Ball(std::string name, const BallOptions& options = {}) {
    SceneObject& o = Make(
        std::move(name),
        [&](SceneObject& b) {
          b.SetTag(Pinball::kTag);
          if (options.parent) {
            b.GetTransform().SetLocalPosition(options.position);
            b.GetTransform().SetLocalRotation(options.rotation);
          } else {
            b.GetTransform().SetPositionAndRotation(options.position, options.rotation);
          }
          auto& body = b.AddComponent<Rigidbody>();
          body.SetUseGravity(options.gravity);
          body.SetDrag(0.0f);
          body.SetAngularDrag(0.0f);
          body.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
          b.AddComponent<SphereCollider>().SetRadius(kRadius);
          Pinball& ball = b.AddComponent<Pinball>();
          if (options.settings) options.settings(ball);
        },
        options.parent);
    return *o.GetComponent<Pinball>();
  }
  Pinball& Ball(std::string name, const Vec3& position) {
    return Ball(std::move(name), BallOptions{.position = position});
  }

  // A static box; a trigger when asked.
  SceneObject& Box(std::string name, const Vec3& position, const Vec3& size, bool trigger,
                   const std::function<void(SceneObject&)>& addComponents = {}) {
    return Make(std::move(name), [&](SceneObject& o) {
      o.GetTransform().SetPosition(position);
      auto& box = o.AddComponent<BoxCollider>();
      box.SetSize(size);
      box.SetTrigger(trigger);
      if (addComponents) addComponents(o);
    });
  }

  size_t CountTagged(std::string_view tag) const { return app.FindObjectsWithTag(tag).size(); }
};

// Ball speed with a tolerance for the round trip through the physics engine.
inline void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The angle in degrees between two directions.
inline float AngleBetweenDirections(const Vec3& a, const Vec3& b) {
  const float c = glm::dot(glm::normalize(a), glm::normalize(b));
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * kRadToDeg;
}

}  // namespace gameplay_test
