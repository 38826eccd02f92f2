// Balls on colliders made from CPU meshes (engine::Mesh): resting, rolling down a thin ramp.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/mesh.h"
#include "tests/engine/physics/physics_scene.h"

namespace physics_test {
namespace {

using testing_support::kFrame;

// A thin slab from s to e in the x-y plane, `thickness` above the line, from z0 to z1: eight
// corners and twelve triangles, like a drawn ramp's piece.
std::shared_ptr<Mesh> Slab(Vec2 s, Vec2 e, float thickness, float z0, float z1) {
  const Vec2 dir = glm::normalize(e - s), up = Vec2(-dir.y, dir.x) * thickness;
  const Vec2 c[4] = {s, s + up, e + up, e};
  std::vector<Vec3> vertices;
  for (float z : {z0, z1})
    for (const Vec2& p : c) vertices.emplace_back(p.x, p.y, z);
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(
      {4, 5, 6, 4, 6, 7, 2, 1, 0, 3, 2, 0, 6, 2, 3, 7, 6, 3, 1, 5, 4, 0, 1, 4, 5, 1, 2, 6, 5, 2, 3, 0, 4, 3, 4, 7});
  return mesh;
}

class MeshColliderTest : public PhysicsScene {
 protected:
  SceneObject& Ramp(const Mesh& mesh, Vec3 position = Vec3(0.0f)) {
    SceneObject& o = scene.CreateObject("Ramp");
    o.GetTransform().SetPosition(position);
    o.AddComponent<MeshCollider>().SetMesh(mesh);
    return o;
  }
};

TEST_F(MeshColliderTest, ABallComesToRestOnAFlatGeneratedMesh) {
  // The slab's top at y = 0.1; the mesh lies behind the object's origin in z, as drawn ramps do.
  // Balls on a table stay in its plane: landing on the strip's inner edges pushes them sideways.
  Ramp(*Slab({-3, 0}, {3, 0}, 0.1f, 0.75f, 1.0f), {0, 0, -0.875f});
  SceneObject& ball = Ball("Ball", {0.5f, 2, 0});
  Body(ball).SetConstraints(RigidbodyConstraints::FreezePositionZ);
  app.RunFor(3.0);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.1f + kBallRadius, 0.01f);
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.5f, 0.1f);  // landing on an inner edge nudges it a little
  EXPECT_LT(glm::length(Body(ball).Velocity()), 0.05f);
}

TEST_F(MeshColliderTest, ABallRollsDownAThinRampAndFallsOffItsEnd) {
  // Down to the right: from (-3, 1) to (3, -1), 0.1 thick, 0.25 deep around z = 0.
  const Vec2 s(-3, 1), e(3, -1);
  Ramp(*Slab(s, e, 0.1f, -0.125f, 0.125f));
  SceneObject& ball = Ball("Ball", {-2.5f, 2, 0});
  Body(ball).SetConstraints(RigidbodyConstraints::FreezePositionZ);
  const Vec2 dir = glm::normalize(e - s), up(-dir.y, dir.x);
  float lowest = 1e9f, furthest = -1e9f;
  for (int frame = 0; frame < 180; ++frame) {
    app.Frame(kFrame);
    const Vec3 p = ball.GetTransform().Position();
    if (p.x > s.x && p.x < e.x) {
      // Distance of the ball's centre above the slab's top face, while it is over the ramp.
      lowest = std::min(lowest, glm::dot(Vec2(p) - s, up) - 0.1f);
      furthest = std::max(furthest, p.x);
    }
  }
  EXPECT_GT(lowest, kBallRadius - 0.02f) << "the ball never sinks into the ramp";
  EXPECT_GT(furthest, 2.5f) << "the ball rolled along the whole ramp";
  const Vec3 end = ball.GetTransform().Position();
  EXPECT_GT(end.x, e.x);
  EXPECT_LT(end.y, -2.0f) << "past the end it falls";
  EXPECT_GT(Body(ball).Velocity().x, 1.0f);
}

TEST_F(MeshColliderTest, TrianglesWithoutAreaAreLeftOutAndAMeshOfOnlySuchCollidesWithNothing) {
  // A flat slab plus triangles of no area: repeated corners, and three corners on one line.
  auto mesh = Slab({-3, 0}, {3, 0}, 0.1f, -0.5f, 0.5f);
  std::vector<int> triangles = mesh->Triangles();
  triangles.insert(triangles.end(), {0, 0, 1, 2, 2, 2});
  std::vector<Vec3> vertices = mesh->Vertices();
  vertices.insert(vertices.end(), {{0, 0.1f, 0}, {1, 0.1f, 0}, {2, 0.1f, 0}});
  triangles.insert(triangles.end(), {8, 9, 10});
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  Ramp(*mesh);
  SceneObject& resting = Ball("Resting", {0, 1, 0});

  // A drawn line whose points are all the same: every triangle has no area.
  auto point = std::make_shared<Mesh>();
  point->SetVertices(std::vector<Vec3>(8, Vec3(6, 0, 0)));
  point->SetTriangles(Slab({0, 0}, {1, 0}, 0.1f, 0, 1)->Triangles());
  Ramp(*point);
  SceneObject& falling = Ball("Falling", {6, 1, 0});

  app.RunFor(2.0);
  EXPECT_NEAR(resting.GetTransform().Position().y, 0.1f + kBallRadius, 0.01f);
  EXPECT_LT(falling.GetTransform().Position().y, -5.0f);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace physics_test
