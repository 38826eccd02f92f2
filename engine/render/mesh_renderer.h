#pragma once
// Shows its object as a lit primitive in one colour.
//
//   {"type": "MeshRenderer", "shape": "Sphere", "radius": 0.25, "color": "#FF4F7B"}
//
// The shape is placed at `center` in the object's local space and scaled with the object's
// transform (its world scale, rotation and position). Sizes: Box uses `size`; Sphere and
// HalfSphere use `radius`; Capsule and Cylinder use `radius` and `height` (the whole length,
// along local y); Mesh draws the CPU mesh that code gave with SetMesh (flat-shaded, both
// sides), else the triangles of a MeshCollider on the same object. A colour with alpha below 1
// is drawn see-through after the solid shapes. `unlit` draws the colour as it is, without light
// and shade (glowing pieces, markers).

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/mesh.h"
#include "engine/data/enum.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/render/mesh_data.h"

namespace engine {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, HalfSphere, Mesh };

}  // namespace engine

ENGINE_ENUM_MEMBERS(engine::MeshShape, Box, Sphere, Capsule, Cylinder, HalfSphere, Mesh)

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  Color color = Color::White();
  bool unlit = false;
  // Drawn when the shape is Mesh; set by code (scene files cannot name one). The renderer keeps
  // one GPU copy per mesh, made on first draw and after every change of the mesh, and frees it
  // once the mesh is gone.
  std::shared_ptr<const Mesh> mesh;

  // Draws `generated` as shape Mesh; null goes back to the collider's triangles.
  void SetMesh(std::shared_ptr<const Mesh> generated) {
    mesh = std::move(generated);
    shape = MeshShape::Mesh;
  }

  template <class B>
  static void Reflect(B& t) {
    t.Field("shape", &MeshRenderer::shape)
        .Field("center", &MeshRenderer::center)
        .Field("size", &MeshRenderer::size)
        .Field("radius", &MeshRenderer::radius)
        .Field("height", &MeshRenderer::height)
        .Field("color", &MeshRenderer::color)
        .Field("unlit", &MeshRenderer::unlit);
  }

  // The mesh in the shape's own space (before MeshMatrix()); Mesh takes the CPU mesh's
  // triangles, else the collider's (empty without either), with a face normal per triangle.
  MeshData BuildMesh() const;
  // A key that is equal for two renderers exactly when BuildMesh() gives the same mesh.
  std::string MeshKey() const;
  // Shape space -> world space: the object's transform, then `center`, then the scale a
  // unit-sized shape needs (the box's size) .
  Mat4 MeshMatrix() const;
};

}  // namespace engine
