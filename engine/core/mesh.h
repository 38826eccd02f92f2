#pragma once
// A triangle mesh on the CPU: vertex positions, texture coordinates and a triangle list (three
// vertex indices per triangle), in the mesh's own space. Nothing here needs a window or a
// physics world: code builds a mesh, then hands it to a MeshRenderer (drawn, with flat normals
// worked out by the renderer) and to a MeshCollider (collides).
//
//   auto mesh = std::make_shared<engine::Mesh>();
//   mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
//   mesh->SetTriangles({0, 1, 2});
//   object.AddComponent<engine::MeshRenderer>().SetMesh(mesh);
//   object.AddComponent<engine::MeshCollider>().SetMesh(*mesh);
//
// Meshes are shared through std::shared_ptr. Every change gives the mesh a new Revision(), a
// number no other mesh has ever had in this process, so that a drawer can tell a changed (or a
// different) mesh from the one it saw last by that number alone.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Mesh {
 public:
  Mesh();

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<Vec2>& Uv() const { return uv_; }               // one per vertex, or none
  const std::vector<int>& Triangles() const { return triangles_; }  // three per triangle

  void SetVertices(std::vector<Vec3> vertices);
  void SetUv(std::vector<Vec2> uv);
  void SetTriangles(std::vector<int> triangles);
  // Removes every vertex, texture coordinate and triangle.
  void Clear();

  size_t VertexCount() const { return vertices_.size(); }
  size_t TriangleCount() const { return triangles_.size() / 3; }
  uint64_t Revision() const { return revision_; }

 private:
  void Touch();

  std::vector<Vec3> vertices_;
  std::vector<Vec2> uv_;
  std::vector<int> triangles_;
  uint64_t revision_ = 0;
};

}  // namespace engine
