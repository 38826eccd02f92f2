#include "engine/render/mesh_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;

struct ShapeCase {
  const char* name;
  std::function<MeshData()> make;
  float volume;     // of the ideal shape
  float tolerance;  // relative, for the faceted mesh
};

const std::vector<ShapeCase> kShapes = {
    {"box",
     [] {
       return mesh::Box({2, 3, 4});
     },
     24.0f, 1e-5f},
    {"sphere", [] { return mesh::Sphere(1.5f); }, 4.0f / 3.0f * kPi * 3.375f, 0.03f},
    {"half sphere", [] { return mesh::HalfSphere(1.0f); }, 2.0f / 3.0f * kPi, 0.03f},
    {"capsule", [] { return mesh::Capsule(0.5f, 3.0f); }, kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, 0.03f},
    {"cylinder", [] { return mesh::Cylinder(1.0f, 2.0f); }, kPi * 2.0f, 0.02f},
};

// The signed volume enclosed by the triangles: positive when they wind outward.
float SignedVolume(const MeshData& m) {
  double v = 0.0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

// Every edge, with vertices welded by position, is shared by exactly two triangles running
// it in opposite directions: the surface is closed and consistently wound.
bool IsClosed(const MeshData& m, std::string& why) {
  auto key = [](const Vec3& p) {
    auto q = [](float v) { return static_cast<long>(std::lround(v * 1e4f)); };
    return std::make_tuple(q(p.x), q(p.y), q(p.z));
  };
  using Key = decltype(key(Vec3()));
  std::map<std::pair<Key, Key>, int> directed;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    for (int e = 0; e < 3; ++e) {
      const Key a = key(m.positions[m.indices[i + e]]), b = key(m.positions[m.indices[i + (e + 1) % 3]]);
      if (a == b) continue;  // a degenerate edge at a pole
      ++directed[{a, b}];
    }
  for (const auto& [edge, count] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    if (count != 1 || back == directed.end() || back->second != 1) {
      why = "an edge is used " + std::to_string(count) + " times one way and " +
            std::to_string(back == directed.end() ? 0 : back->second) + " the other";
      return false;
    }
  }
  return true;
}

TEST(MeshData, PrimitivesAreClosedOutwardSurfacesWithUnitNormals) {
  for (const ShapeCase& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const MeshData m = shape.make();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.positions.size(), m.normals.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    std::string why;
    EXPECT_TRUE(IsClosed(m, why)) << why;
    EXPECT_NEAR(SignedVolume(m), shape.volume, shape.volume * shape.tolerance);
  }
}

TEST(MeshData, NormalsPointAwayFromTheInside) {
  // For these convex shapes every vertex normal leans away from the centre of the solid.
  for (const ShapeCase& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const MeshData m = shape.make();
    const Vec3 inside = std::string(shape.name) == "half sphere" ? Vec3(0, 0.3f, 0) : Vec3(0);
    for (size_t i = 0; i < m.positions.size(); ++i)
      ASSERT_GT(glm::dot(m.normals[i], m.positions[i] - inside), 0.0f) << "vertex " << i;
  }
}

TEST(MeshData, BoxAndHalfSphereHaveTheirShapes) {
  const MeshData box = mesh::Box({2, 4, 6});
  EXPECT_EQ(box.positions.size(), 24u);  // four corners per face, each with the face's normal
  EXPECT_EQ(box.TriangleCount(), 12u);
  for (const Vec3& p : box.positions) {
    EXPECT_FLOAT_EQ(std::fabs(p.x), 1.0f);
    EXPECT_FLOAT_EQ(std::fabs(p.y), 2.0f);
    EXPECT_FLOAT_EQ(std::fabs(p.z), 3.0f);
  }
  const MeshData half = mesh::HalfSphere(2.0f);
  float top = -1.0f;
  for (const Vec3& p : half.positions) {
    EXPECT_GE(p.y, -1e-5f);  // nothing below the flat side
    EXPECT_LE(glm::length(p), 2.0f + 1e-4f);
    top = std::max(top, p.y);
  }
  EXPECT_NEAR(top, 2.0f, 1e-4f);
}

TEST(MeshData, TrianglesFromACollidersListSkipBadOnes) {
  const std::vector<Vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}};
  // One good triangle, one with an index out of range, one without area.
  const MeshData m = mesh::FromTriangles(v, {0, 1, 2, 0, 1, 7, 0, 1, 3});
  ASSERT_EQ(m.TriangleCount(), 1u);
  for (const Vec3& n : m.normals) EXPECT_NEAR(n.z, 1.0f, 1e-6f);
}

}  // namespace
