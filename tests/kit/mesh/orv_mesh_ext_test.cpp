/*
 * Checks the four extreme-vertex queries against small hand-built meshes. The top and right
 * results come from comparing y or x, while bottom and left are expected to be those same results
 * with that coordinate negated. The meshes include ties, no vertices at all and NaN coordinates.
 */
#include "kit/mesh/orv_mesh_ext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Mesh;
using engine::Vec3;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Mesh WithVertices(std::vector<Vec3> vertices) {
  Mesh m;
  m.SetVertices(std::move(vertices));
  return m;
}

TEST(OrvMeshExtTest, TopAndRightAreTheFirstGreatestVertexAndBottomAndLeftMirrorThem) {
  // y spans -1 .. 3, x spans -4 .. 2; two vertices share the top, two the right.
  const Mesh mesh = WithVertices({{0, -1, 0}, {1, 3, 1}, {2, 0, 5}, {-4, 3, 2}, {2, 1, 6}});
  EXPECT_EQ(OrvMeshExt::GetTopVertex(mesh), Vec3(1, 3, 1));
  EXPECT_EQ(OrvMeshExt::GetRightVertex(mesh), Vec3(2, 0, 5));
  // Mirrored, not searched: the bottom is -3 although the lowest vertex is at -1.
  EXPECT_EQ(OrvMeshExt::GetBottomVertex(mesh), Vec3(1, -3, 1));
  EXPECT_EQ(OrvMeshExt::GetLeftVertex(mesh), Vec3(-2, 0, 5));
}

TEST(OrvMeshExtTest, AMeshWithoutVerticesGivesInfiniteValues) {
  const Mesh empty;
  // No vertex replaces the starting value, so minus infinity comes back; negating it gives the
  // plus infinity expected for bottom and left below.
  EXPECT_EQ(OrvMeshExt::GetTopVertex(empty), Vec3(0, -kInf, 0));
  EXPECT_EQ(OrvMeshExt::GetRightVertex(empty), Vec3(-kInf, 0, 0));
  EXPECT_EQ(OrvMeshExt::GetBottomVertex(empty), Vec3(0, kInf, 0));
  EXPECT_EQ(OrvMeshExt::GetLeftVertex(empty), Vec3(kInf, 0, 0));
}

TEST(OrvMeshExtTest, AVertexThatIsNotANumberNeverWins) {
  const Mesh mesh = WithVertices({{kNaN, kNaN, 0}, {1, -2, 3}, {-1, kNaN, 0}, {kNaN, 5, 0}});
  // The winner {NaN, 5, 0} has a NaN x, and NaN equals nothing, so comparing the whole vertex
  // would fail even for the right result.
  EXPECT_EQ(OrvMeshExt::GetTopVertex(mesh).y, 5.0f);  // its y is a number
  EXPECT_EQ(OrvMeshExt::GetRightVertex(mesh), Vec3(1, -2, 3));
  const Mesh onlyNaN = WithVertices({{kNaN, kNaN, kNaN}});
  EXPECT_EQ(OrvMeshExt::GetTopVertex(onlyNaN), Vec3(0, -kInf, 0));
  EXPECT_EQ(OrvMeshExt::GetRightVertex(onlyNaN), Vec3(-kInf, 0, 0));
}

}  // namespace
