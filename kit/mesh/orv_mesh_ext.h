#pragma once
// Extreme vertices of a mesh, in the mesh's own coordinates.
//
//   engine::Vec3 top = OrvMeshExt::GetTopVertex(*mesh);
//
// Top and right search the vertices: the greatest y (x), the first in vertex order on a tie; a
// vertex whose coordinate is not a number never wins. Bottom and left do not search: they mirror
// the top (right) vertex through the mesh's origin, so they are the true lowest (leftmost) point
// only for a mesh that is symmetric about its origin.

#include "engine/core/mesh.h"
#include "engine/math/math.h"

class OrvMeshExt {
 public:
  OrvMeshExt() = delete;

  // The vertex with the greatest y; (0, -infinity, 0) for a mesh without vertices.
  static engine::Vec3 GetTopVertex(const engine::Mesh& mesh);
  // The vertex with the greatest x; (-infinity, 0, 0) for a mesh without vertices.
  static engine::Vec3 GetRightVertex(const engine::Mesh& mesh);
  // (top.x, -top.y, top.z).
  static engine::Vec3 GetBottomVertex(const engine::Mesh& mesh);
  // (-right.x, right.y, right.z).
  static engine::Vec3 GetLeftVertex(const engine::Mesh& mesh);
};
