#include "engine/core/mesh.h"

#include <atomic>
#include <utility>

namespace engine {

namespace {

// Revisions are handed out process-wide: two meshes never share one, even when a mesh is freed
// and a new one is made at the same address.
uint64_t NextRevision() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

}  // namespace

Mesh::Mesh() : revision_(NextRevision()) {}

void Mesh::Touch() { revision_ = NextRevision(); }

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  Touch();
}

void Mesh::SetUv(std::vector<Vec2> uv) {
  uv_ = std::move(uv);
  Touch();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
  triangles_ = std::move(triangles);
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  uv_.clear();
  triangles_.clear();
  Touch();
}

}  // namespace engine
