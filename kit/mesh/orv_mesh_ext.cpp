#include "kit/mesh/orv_mesh_ext.h"

#include <limits>

using engine::Vec3;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The first vertex whose coordinate `axis` is greater than every other's; `none` without one.
// A not-a-number coordinate compares false, so it never wins.
Vec3 Greatest(const engine::Mesh& mesh, int axis, Vec3 none) {
  Vec3 best = none;
  for (const Vec3& v : mesh.Vertices())
    if (v[axis] > best[axis]) best = v;
  return best;
}

}  // namespace

Vec3 OrvMeshExt::GetTopVertex(const engine::Mesh& mesh) { return Greatest(mesh, 1, Vec3(0.0f, -kInfinity, 0.0f)); }

Vec3 OrvMeshExt::GetRightVertex(const engine::Mesh& mesh) { return Greatest(mesh, 0, Vec3(-kInfinity, 0.0f, 0.0f)); }

Vec3 OrvMeshExt::GetBottomVertex(const engine::Mesh& mesh) {
  const Vec3 top = GetTopVertex(mesh);
  return {top.x, -top.y, top.z};
}

Vec3 OrvMeshExt::GetLeftVertex(const engine::Mesh& mesh) {
  const Vec3 right = GetRightVertex(mesh);
  return {-right.x, right.y, right.z};
}
