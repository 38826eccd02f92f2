#pragma once
// Colliders: the shapes of scene objects in the physics world. A collider moves with the
// nearest Rigidbody on its object or above it (the shapes of one body form one compound);
// a collider without a rigid body is static. Trigger colliders report overlaps instead of
// colliding.
//
// Settings take effect at the next physics step. Sizes are in the object's local space and
// scale with the object's world scale.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/mesh.h"
#include "engine/data/data_asset.h"
#include "engine/data/enum.h"
#include "engine/math/math.h"
#include "engine/physics/detail/component_state.h"
#include "engine/physics/physics_material.h"

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace engine {
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };
}  // namespace engine
ENGINE_ENUM_MEMBERS(engine::CapsuleDirection, X, Y, Z)

namespace engine {

class Rigidbody;
namespace physics_detail {
class ContactTracker;
class World;
}  // namespace physics_detail

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // Reports overlaps instead of colliding.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  const PhysicsMaterial& Material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);
  // The shape's centre, in the object's local space.
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);

  // The rigid body this collider moves with, or null for a static collider.
  Rigidbody* AttachedRigidbody() const;
  // The world-space box around the shape.
  Bounds GetBounds() const;
  // Takes part in the physics world now (joined at a physics step and not left since).
  bool InWorld() const;

  template <class B>
  static void Reflect(B& t) {
    t.Field("isTrigger", &Collider::isTrigger_)
        .Field("material", &Collider::material_)
        .Field("center", &Collider::center_);
  }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  using ShapeDesc = physics_detail::ShapeDesc;
  // The shape's kind and sizes, scaled by desc.scale (the object's world scale, made positive).
  virtual void Describe(ShapeDesc& desc) const = 0;
  // A shape centred on the collider's centre, from a desc made by Describe.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& desc) = 0;
  virtual bool IsMesh() const { return false; }
  // Tells the world that a setting changed.
  void SettingsChanged();
  // Leaves the world and frees the shape (for shapes that refer to data of a subclass).
  void DropShape();

 private:
  friend class physics_detail::World;
  friend class physics_detail::ContactTracker;

  bool isTrigger_ = false;
  PhysicsMaterial material_;
  Vec3 center_{0.0f};

  physics_detail::ColliderState state_;  // kept by the physics world
};

class SphereCollider final : public Collider {
 public:
  // The radius setting, not scaled.
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // The radius in the world: scaled by the largest component of the object's world scale.
  float WorldRadius() const;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<Collider>().Field("radius", &SphereCollider::radius_);
  }

 protected:
  void Describe(ShapeDesc& desc) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& desc) override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider final : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& size);

  template <class B>
  static void Reflect(B& t) {
    t.template Base<Collider>().Field("size", &BoxCollider::size_);
  }

 protected:
  void Describe(ShapeDesc& desc) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& desc) override;

 private:
  Vec3 size_{1.0f};
};

class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // End to end, caps included.
  float Height() const { return height_; }
  void SetHeight(float height);
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

  template <class B>
  static void Reflect(B& t) {
    t.template Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
  }

 protected:
  void Describe(ShapeDesc& desc) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& desc) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

// A triangle mesh, for static scenery and kinematic bodies. On a dynamic body it follows the
// body without adding to its mass or inertia. Triangles without area (or with a corner that is
// not a finite point) are left out of the shape; they could not be touched anyway.
class MeshCollider final : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  const std::vector<Vec3>& Vertices() const { return vertices_; }  // in the object's local space
  const std::vector<int>& Indices() const { return indices_; }     // three per triangle
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  // Takes a copy of the mesh's vertices and triangles (a later change of the mesh needs
  // another SetMesh).
  void SetMesh(const Mesh& mesh) { SetMesh(mesh.Vertices(), mesh.Triangles()); }

  template <class B>
  static void Reflect(B& t) {
    t.template Base<Collider>().Field("vertices", &MeshCollider::vertices_).Field("indices", &MeshCollider::indices_);
  }

 protected:
  void Describe(ShapeDesc& desc) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& desc) override;
  bool IsMesh() const override { return true; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  uint64_t version_ = 0;
  std::vector<float> bulletVertices_;
  std::vector<int> bulletIndices_;
  std::unique_ptr<btTriangleIndexVertexArray> meshData_;
};

}  // namespace engine
