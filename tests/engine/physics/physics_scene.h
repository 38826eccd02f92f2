#pragma once
// A headless application with a scene to put physics objects in, and helpers to make them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_app.h"

namespace physics_test {

using namespace engine;

inline constexpr float kBallRadius = 0.25f;

class PhysicsScene : public ::testing::Test {
 protected:
  // The order of these members matters: scene and world are references taken out of app, so app
  // has to be constructed first.
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Physics");
  PhysicsWorld& world = PhysicsWorld::Of(app);

  // One frame that holds exactly one physics step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) app.Frame(app.Options().fixedStep);
  }

  // The ball falls freely unless told otherwise, and a resting one has its centre kBallRadius
  // above the surface.
  SceneObject& Ball(std::string name, const Vec3& position, bool continuous = true) {
    SceneObject& o = scene.CreateObject(std::move(name));
    o.GetTransform().SetPosition(position);
    auto& rb = o.AddComponent<Rigidbody>();
    if (continuous) rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    o.AddComponent<SphereCollider>().SetRadius(kBallRadius);
    return o;
  }

  // Gets no Rigidbody, so it stays put; a test that wants a moving box adds one.
  SceneObject& Box(std::string name, const Vec3& position, const Vec3& size, bool trigger = false) {
    SceneObject& o = scene.CreateObject(std::move(name));
    o.GetTransform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
  }

  // Dereferences without a check: the object must have a Rigidbody, which those from Box lack at
  // first.
  static Rigidbody& Body(SceneObject& o) { return *o.GetComponent<Rigidbody>(); }
};

// Writes every report it hears as "<own object> <what> <other object>".
class Recorder : public Component {
 public:
  // The log is borrowed and has to outlive this component; several recorders may share one to get
  // a common order.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnCollisionEnter(const Collision& c) override { Note("begin", c), begins.push_back(c); }
  void OnCollisionStay(const Collision& c) override { Note("stay", c); }
  void OnCollisionExit(const Collision& c) override { Note("end", c), ends.push_back(c); }
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

  std::vector<Collision> begins, ends;

 private:
  void Note(const char* what, const Collision& c) { Note(what, c.OtherCollider()); }
  void Note(const char* what, const Collider& other) {
    log_->push_back(Owner().Name() + " " + what + " " + other.Owner().Name());
  }
  std::vector<std::string>* log_;
};

}  // namespace physics_test
