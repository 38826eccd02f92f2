#include "engine/render/mesh_data.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::mesh {

namespace {

constexpr float kPi = 3.14159265358979f;

uint32_t AddVertex(MeshData& m, const Vec3& p, const Vec3& n) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// A flat disc at height y facing +y (up) or -y, as a fan around its centre.
void AddDisc(MeshData& m, float radius, float y, bool up, int segments) {
  const Vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  const uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, n);
  const uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n);
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = first + static_cast<uint32_t>(i), b = a + 1;
    if (up)
      AddTriangle(m, centre, b, a);
    else
      AddTriangle(m, centre, a, b);
  }
}

// A grid of rings x segments whose rows are given by `ring(r)` -> (radius of the row, its
// height, the normal's y and its horizontal part), joined into quads facing outward.
template <class RingFn>
void AddSurfaceOfRevolution(MeshData& m, int rings, int segments, RingFn ring) {
  const uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int r = 0; r <= rings; ++r) {
    const auto [rowRadius, y, ny, nh] = ring(r);
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      AddVertex(m, {rowRadius * c, y, rowRadius * sn}, glm::normalize(Vec3(nh * c, ny, nh * sn)));
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Rows go from top to bottom and s turns from +x toward +z: (a, b, c) has its
      // right-hand normal pointing outward, as the box's faces do.
      const uint32_t a = first + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      const uint32_t b = a + 1, c = a + row, d = c + 1;
      // At a pole a row shrinks to one point: its triangles there would have no area.
      if (glm::distance(m.positions[a], m.positions[b]) > 1e-6f) AddTriangle(m, a, b, c);
      if (glm::distance(m.positions[c], m.positions[d]) > 1e-6f) AddTriangle(m, b, d, c);
    }
}

}  // namespace

MeshData Box(const Vec3& size) {
  MeshData m;
  const Vec3 h = size * 0.5f;
  // Each face: its normal and two axes spanning it (u x v = normal, so the winding is outward).
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const Vec3 n = f[0], u = f[1], v = f[2];
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
      AddVertex(m, (n + u * c.x + v * c.y) * h, n);
    AddTriangle(m, base, base + 1, base + 2);
    AddTriangle(m, base, base + 2, base + 3);
  }
  return m;
}

MeshData Sphere(float radius, int segments, int rings) {
  MeshData m;
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  AddSurfaceOfRevolution(m, rings, segments, [&](int r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
    return std::array<float, 4>{radius * std::sin(phi), radius * std::cos(phi), std::cos(phi), std::sin(phi)};
  });
  return m;
}

MeshData HalfSphere(float radius, int segments, int rings) {
  MeshData m;
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  AddSurfaceOfRevolution(m, rings, segments, [&](int r) {
    const float phi = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
    return std::array<float, 4>{radius * std::sin(phi), radius * std::cos(phi), std::cos(phi), std::sin(phi)};
  });
  AddDisc(m, radius, 0.0f, false, segments);
  return m;
}

MeshData Capsule(float radius, float height, int segments, int rings) {
  MeshData m;
  segments = std::max(segments, 3);
  const int half = std::max(rings / 2, 1);
  const float body = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
  // Top dome, the body's side (one quad row between the equators), bottom dome.
  AddSurfaceOfRevolution(m, 2 * half + 1, segments, [&](int r) {
    const bool top = r <= half;
    const int k = top ? r : r - 1;  // rows half and half+1 are both equators
    const float phi = kPi * static_cast<float>(k) / static_cast<float>(2 * half);
    const float y = radius * std::cos(phi) + (top ? body : -body);
    return std::array<float, 4>{radius * std::sin(phi), y, std::cos(phi), std::sin(phi)};
  });
  return m;
}

MeshData Cylinder(float radius, float height, int segments) {
  MeshData m;
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  AddSurfaceOfRevolution(m, 1, segments, [&](int r) {
    return std::array<float, 4>{radius, r == 0 ? h : -h, 0.0f, 1.0f};
  });
  AddDisc(m, radius, h, true, segments);
  AddDisc(m, radius, -h, false, segments);
  return m;
}

MeshData FromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
  MeshData m;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
    const int n = static_cast<int>(vertices.size());
    if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
    const Vec3 a = vertices[ia], b = vertices[ib], c = vertices[ic];
    const Vec3 cross = glm::cross(b - a, c - a);
    const float len = glm::length(cross);
    if (!(len > 1e-12f)) continue;
    const Vec3 normal = cross / len;
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (const Vec3& p : {a, b, c}) AddVertex(m, p, normal);
    AddTriangle(m, base, base + 1, base + 2);
  }
  return m;
}

}  // namespace engine::mesh
