/*
 * Collects every revision read from several meshes in one set, so a number that comes back, on the
 * same mesh or on another, fails the test.
 */
#include "engine/core/mesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

namespace {

TEST(MeshTest, EveryChangeGivesARevisionNoMeshHadBefore) {
  std::set<uint64_t> seen;
  // The insert reports false for a number already in the set, so one call both checks and records.
  auto fresh = [&](const Mesh& m) { return seen.insert(m.Revision()).second; };
  Mesh a, b;
  EXPECT_TRUE(fresh(a));
  EXPECT_TRUE(fresh(b));
  a.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(fresh(a));
  a.SetUv({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_TRUE(fresh(a));
  a.SetTriangles({0, 1, 2});
  EXPECT_TRUE(fresh(a));
  EXPECT_EQ(a.TriangleCount(), 1u);
  EXPECT_EQ(a.VertexCount(), 3u);
  a.Clear();
  EXPECT_TRUE(fresh(a));
  EXPECT_EQ(a.VertexCount(), 0u);
  EXPECT_TRUE(a.Uv().empty());
  EXPECT_EQ(a.TriangleCount(), 0u);
  // A mesh made where a freed one stood still gets a revision of its own.
  for (int i = 0; i < 4; ++i) {
    auto m = std::make_unique<Mesh>();
    m->SetTriangles({0, 0, 0});
    EXPECT_TRUE(fresh(*m));
  }
}

}  // namespace
