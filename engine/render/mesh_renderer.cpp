/*
 * Turns a renderer's shape and dimensions into a mesh, a string key for that mesh and the matrix
 * that places it. The three must agree: what the key leaves out, such as a box's size or a
 * sphere's radius, is applied by the matrix to a unit mesh, so one key covers every size.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

// NaN, infinity, zero and negatives give the fallback, so the capsule's division by radius never
// meets zero.
float Positive(float v, float fallback) { return std::isfinite(v) && v > 0.0f ? v : fallback; }

std::string Number(float v) { return std::to_string(v); }

}  // namespace

MeshData MeshRenderer::BuildMesh() const {
  switch (shape) {
    case MeshShape::Box:
      return mesh::Box(Vec3(1.0f));
    case MeshShape::Sphere:
      return mesh::Sphere(1.0f);
    case MeshShape::HalfSphere:
      return mesh::HalfSphere(1.0f);
    case MeshShape::Cylinder:
      return mesh::Cylinder(1.0f, 1.0f);
    case MeshShape::Capsule: {
      // The domes must stay round: the mesh is made at its real proportions, scaled by radius.
      const float r = Positive(radius, 0.5f);
      // Radius 0.5 and height 2 give a mesh of radius 1 and height 4, which MeshMatrix scales by
      // 0.5.
      return mesh::Capsule(1.0f, std::max(Positive(height, 2.0f) / r, 2.0f));
    }
    case MeshShape::Mesh:
      if (mesh) return mesh::FromTriangles(mesh->Vertices(), mesh->Triangles());
      if (const auto* collider = Owner().GetComponent<MeshCollider>())
        return mesh::FromTriangles(collider->Vertices(), collider->Indices());
      return {};
  }
  return {};
}

std::string MeshRenderer::MeshKey() const {
  switch (shape) {
    case MeshShape::Box:
      return "box";
    case MeshShape::Sphere:
      return "sphere";
    case MeshShape::HalfSphere:
      return "halfsphere";
    case MeshShape::Cylinder:
      return "cylinder";
    case MeshShape::Capsule: {
      const float r = Positive(radius, 0.5f);
      return "capsule:" + Number(std::max(Positive(height, 2.0f) / r, 2.0f));
    }
    case MeshShape::Mesh: {
      // A CPU mesh's revision is never reused, so it names the mesh and its contents exactly.
      if (mesh) return "generated:" + std::to_string(mesh->Revision());
      const auto* collider = Owner().GetComponent<MeshCollider>();
      if (!collider) return "mesh:none";
      // Hashes the whole collider on every call, so the cost grows with its vertices and indices.
      size_t h = collider->Vertices().size() * 31 + collider->Indices().size();
      for (const Vec3& v : collider->Vertices())
        h = h * 1000003u ^ std::hash<float>()(v.x) ^ (std::hash<float>()(v.y) << 1) ^ (std::hash<float>()(v.z) << 2);
      for (int i : collider->Indices()) h = h * 31 + static_cast<size_t>(i);
      return "mesh:" + std::to_string(h);
    }
  }
  return "none";
}

Mat4 MeshRenderer::MeshMatrix() const {
  // The scale is multiplied on after this, so it resizes the mesh about its own origin and leaves
  // the center offset unscaled.
  Mat4 m = glm::translate(GetTransform().LocalToWorld(), center);
  switch (shape) {
    case MeshShape::Box:
      return glm::scale(m, size);
    case MeshShape::Sphere:
    case MeshShape::HalfSphere:
    case MeshShape::Capsule:
      return glm::scale(m, Vec3(Positive(radius, 0.5f)));
    case MeshShape::Cylinder: {
      const float r = Positive(radius, 0.5f);
      // The unit cylinder has radius 1 but whole height 1, so y takes the full height.
      return glm::scale(m, Vec3(r, Positive(height, 2.0f), r));
    }
    case MeshShape::Mesh:
      return m;
  }
  return m;
}

}  // namespace engine
