// Physics components in scene files, and copies of them.

#include "engine/physics/physics_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/data/json_scene_source.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

namespace {

using namespace engine;
using testing_support::kFrame;

// The floor's top lies at y = -0.5 + 0.5 = 0, so the ball, of radius 0.25, comes to rest with its
// centre at y = 0.25. The ball's material gives only a bounciness, which lets a test see what an
// omitted friction becomes. Flags and enums are written as plain booleans and names.
constexpr const char* kTable = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [10, 1, 10],
                   "material": {"friction": 0.2, "bounceCombine": "Minimum"}}]},
  {"name": "Ball", "tag": "Pinball", "position": [0, 2, 0],
   "components": [
     {"type": "Rigidbody", "mass": 2, "drag": 0.5, "freezePositionZ": true, "collisionDetectionMode": "Continuous"},
     {"type": "SphereCollider", "radius": 0.25, "material": {"bounciness": 0.5}}]},
  {"name": "Flipper", "rotation": [0, 0, 10],
   "components": [
     {"type": "Rigidbody", "isKinematic": true, "centerOfMass": [0, 0, 0]},
     {"type": "CapsuleCollider", "radius": 0.2, "height": 2, "direction": "X", "center": [1, 0, 0]}]},
  {"name": "Drain", "position": [0, -3, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]}]},
  {"name": "Ramp", "position": [5, 0, 0],
   "components": [{"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1, 2]}]}
]})";

// Writes kTable to a temporary asset folder and points the application at it. The types are
// registered before any test loads the scene, and the folder is made first because an ofstream
// doesn't create missing directories. The stream is a temporary, so the file is flushed and closed
// by the end of its statement.
class PhysicsTypesTest : public ::testing::Test {
 protected:
  PhysicsTypesTest() {
    RegisterPhysicsTypes(TypeRegistry::Of(app));
    std::filesystem::create_directories(assets.Path() / "scenes");
    std::ofstream(assets.Path() / "scenes" / "Table.json") << kTable;
    Resources::Of(app).SetAssetDir(assets.Path());
    app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
    app.Scenes().SetBuild({{"scenes/Table.json", "Table"}});
  }

  // Declared before app so that it is destroyed after it: the folder outlives the application that
  // reads from it.
  testing_support::TempDir assets;
  Application app{testing_support::QuietOptions()};
};

// The load is checked after one frame, and the test stops there if it failed, since the lookups
// below dereference what they find. The friction of 0.6 isn't in the file: it is the default that
// a partly given material keeps.
TEST_F(PhysicsTypesTest, SceneFilesSetEverySettingByItsName) {
  auto op = app.Scenes().LoadScene(0);
  app.Frame(kFrame);
  ASSERT_FALSE(op->failed) << op->error;

  const Rigidbody& ball = *app.FindObject("Ball")->GetComponent<Rigidbody>();
  EXPECT_EQ(ball.Mass(), 2.0f);
  EXPECT_EQ(ball.Drag(), 0.5f);
  EXPECT_EQ(ball.Constraints(), RigidbodyConstraints::FreezePositionZ);
  EXPECT_EQ(ball.CollisionDetection(), CollisionDetectionMode::Continuous);
  const SphereCollider& sphere = *app.FindObject("Ball")->GetComponent<SphereCollider>();
  EXPECT_EQ(sphere.Radius(), 0.25f);
  EXPECT_EQ(sphere.Material().bounciness, 0.5f);
  EXPECT_EQ(sphere.Material().friction, 0.6f);
  const BoxCollider& floor = *app.FindObject("Floor")->GetComponent<BoxCollider>();
  EXPECT_EQ(floor.Material().bounceCombine, PhysicsMaterialCombine::Minimum);
  const CapsuleCollider& capsule = *app.FindObject("Flipper")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule.Direction(), CapsuleDirection::X);
  EXPECT_EQ(capsule.Center(), Vec3(1, 0, 0));
  EXPECT_TRUE(app.FindObject("Flipper")->GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_TRUE(app.FindObject("Drain")->GetComponent<BoxCollider>()->IsTrigger());
  EXPECT_EQ(app.FindObject("Ramp")->GetComponent<MeshCollider>()->Indices().size(), 3u);

  app.RunFor(2.0);  // the ball falls and rests on the floor, its bounce damped by the Minimum rule
  EXPECT_NEAR(app.FindObject("Ball")->GetTransform().Position().y, 0.25f, 0.01f);
}

// The copy starts 3 units beside the original, well beyond the 0.5 at which two balls touch, and
// still over the floor, which reaches to x = 5. It can therefore only end at y = 0.25 with x
// unchanged if it has a working body and collider of its own.
TEST_F(PhysicsTypesTest, CopiesOfABallAreBallsOfTheirOwn) {
  app.Scenes().LoadScene(0);
  app.Frame(kFrame);
  SceneObject& original = *app.FindObject("Ball");
  SceneObject& copy = app.Instantiate(original, Vec3(3, 2, 0), kIdentityRotation);
  ASSERT_NE(copy.GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(copy.GetComponent<Rigidbody>()->Mass(), 2.0f);
  EXPECT_EQ(copy.GetComponent<SphereCollider>()->Material().bounciness, 0.5f);
  app.RunFor(2.0);
  EXPECT_NEAR(copy.GetTransform().Position().y, 0.25f, 0.01f);
  EXPECT_NEAR(copy.GetTransform().Position().x, 3.0f, 0.01f);
}

}  // namespace
