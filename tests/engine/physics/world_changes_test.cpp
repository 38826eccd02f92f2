// Changes made by game code while the world runs: listeners that come and go, static colliders
// that game code turns. The world keeps what it found out about both and must notice them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/physics/physics_scene.h"

namespace physics_test {
namespace {

using testing_support::kFrame;

int Count(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// Runs a function at the first contact report it hears that goes on.
class OnFirstStay : public Component {
 public:
  std::function<void()> run;
  void OnCollisionStay(const Collision&) override {
    if (run) std::exchange(run, nullptr)();
  }
};

SceneObject& RestingBall(Scene& scene, std::string name, float x) {
  SceneObject& ball = scene.CreateObject(std::move(name));
  ball.GetTransform().SetPosition({x, kBallRadius, 0});
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>().SetRadius(kBallRadius);
  return ball;
}

TEST(WorldChangesTest, ListenersAddedAndRemovedMidRunHearFromTheNextFrameAndThenNoMore) {
  struct Case {
    const char* name;
    bool onBall;              // the listener sits on the ball, else on the floor
    std::string begin, stay;  // what it hears of the ball's contact with the floor
  };
  for (const Case& c : std::vector<Case>{{"on the ball", true, "Ball begin Floor", "Ball stay Floor"},
                                         {"on the floor", false, "Floor begin Ball", "Floor stay Ball"}}) {
    SCOPED_TRACE(c.name);
    Application app(testing_support::QuietOptions());
    Scene& scene = app.Scenes().CreateScene("Physics");
    SceneObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    SceneObject& ball = RestingBall(scene, "Ball", 0.0f);
    SceneObject& other = RestingBall(scene, "Other", 3.0f);
    SceneObject& host = c.onBall ? ball : floor;
    std::vector<std::string> heard;
    const auto pairLines = [&] { return Count(heard, c.begin) + Count(heard, c.stay); };
    app.RunFor(0.25);  // resting, and nobody listens

    // Added between frames: heard from the next frame on, the contact going on as beginning.
    Recorder* recorder = &host.AddComponent<Recorder>(&heard);
    app.Frame(kFrame);
    ASSERT_EQ(pairLines(), 4);  // the four steps of the frame
    EXPECT_EQ(heard.front(), c.begin);
    EXPECT_EQ(Count(heard, c.stay), 3);

    // Removed: no more reports, also once the world has looked at its listeners again.
    recorder->Destroy();
    app.Frame(kFrame);
    heard.clear();
    app.RunFor(0.25);
    EXPECT_TRUE(heard.empty());

    // Added again during a step, by a component that hears the other ball's contact: the
    // contact of the ball is heard from the next frame on.
    auto& adder = other.AddComponent<OnFirstStay>();
    adder.run = [&] { recorder = &host.AddComponent<Recorder>(&heard); };
    app.Frame(kFrame);
    ASSERT_FALSE(static_cast<bool>(adder.run));  // it did run
    EXPECT_EQ(pairLines(), 0);
    app.Frame(kFrame);
    EXPECT_EQ(Count(heard, c.begin), 1);
    EXPECT_EQ(Count(heard, c.stay), 3);
  }
}

TEST(WorldChangesTest, StaticCollidersTurnedByCodeAreSeenTurned) {
  // A ball resting on a static slab; game code tilts the slab by 30 degrees, one way or another.
  // On the tilted slab the ball rolls downhill, towards -x.
  struct Case {
    const char* name;
    std::function<void(SceneObject& table, SceneObject& slab)> tilt;
  };
  const Quat tilt = AngleAxis(30.0f, Vec3(0, 0, 1));
  const std::vector<Case> cases = {
      {"its own rotation", [&](SceneObject&, SceneObject& slab) { slab.GetTransform().SetRotation(tilt); }},
      {"its own local rotation", [&](SceneObject&, SceneObject& slab) { slab.GetTransform().SetLocalRotation(tilt); }},
      {"the rotation of the object above it",
       [&](SceneObject& table, SceneObject&) { table.GetTransform().SetRotation(tilt); }},
      {"its parent changed to a tilted one",
       [&](SceneObject&, SceneObject& slab) {
         SceneObject& stand = slab.GetScene()->CreateObject("Stand");
         stand.GetTransform().SetRotation(tilt);
         slab.GetTransform().SetParent(&stand.GetTransform(), false);
       }},
  };
  for (const Case& c : cases) {
    for (const bool secondCollider : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (secondCollider ? ", the ball on the second collider of the slab" : ""));
      Application app(testing_support::QuietOptions());
      Scene& scene = app.Scenes().CreateScene("Physics");
      SceneObject& table = scene.CreateObject("Table");
      SceneObject& slab = scene.CreateObject("Slab", &table.GetTransform());
      // With two colliders the ball rests on the second, and the first lies far off.
      if (secondCollider) slab.AddComponent<BoxCollider>().SetCenter({0, 0, 20});
      auto& box = slab.AddComponent<BoxCollider>();
      box.SetSize({10, 1, 10});
      box.SetCenter({0, -0.5f, 0});
      SceneObject& ball = RestingBall(scene, "Ball", 0.0f);
      app.RunFor(0.5);
      ASSERT_NEAR(ball.GetTransform().Position().x, 0.0f, 1e-4f);

      c.tilt(table, slab);
      app.RunFor(0.5);
      EXPECT_LT(ball.GetTransform().Position().x, -0.2f);
      // It rolls on the slab's face, not through it nor above it.
      const Vec3 p = ball.GetTransform().Position();
      const Vec3 up = tilt * Vec3(0, 1, 0);
      EXPECT_NEAR(glm::dot(p, up), kBallRadius, 0.02f);
    }
  }
}

}  // namespace
}  // namespace physics_test
