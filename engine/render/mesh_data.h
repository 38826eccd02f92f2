#pragma once
// Triangle meshes of the primitive shapes, made on the CPU (no GL needed): positions, unit
// normals and counter-clockwise triangles seen from outside. Every shape is centred on its
// origin except the half sphere, whose flat side lies in the y = 0 plane with the dome on +y.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;      // one per position, unit length
  std::vector<uint32_t> indices;  // three per triangle

  size_t TriangleCount() const { return indices.size() / 3; }
};

namespace mesh {

// Levels of detail: the number of segments around a round shape and of rings from pole to pole.
inline constexpr int kRoundSegments = 32;
inline constexpr int kRoundRings = 16;

MeshData Box(const Vec3& size);
MeshData Sphere(float radius, int segments = kRoundSegments, int rings = kRoundRings);
// A dome of `radius` on +y closed by a disc in the y = 0 plane.
MeshData HalfSphere(float radius, int segments = kRoundSegments, int rings = kRoundRings / 2);
// Along y; `height` is the whole length (at least 2 x radius: a sphere then).
MeshData Capsule(float radius, float height, int segments = kRoundSegments, int rings = kRoundRings);
// Along y, closed by two discs.
MeshData Cylinder(float radius, float height, int segments = kRoundSegments);
// Flat-shaded triangles (each triangle gets its own three vertices and its face normal);
// triangles with an index out of range or no area are left out.
MeshData FromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices);

}  // namespace mesh
}  // namespace engine
