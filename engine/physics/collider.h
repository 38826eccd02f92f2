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
#include "engine/physics/physics_material.h"

class btCollisionShape;
class btRigidBody;
class btTriangleIndexVertexArray;

namespace engine {
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };
}  // namespace engine
ENGINE_ENUM_MEMBERS(engine::CapsuleDirection, X, Y, Z)

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
class ContactTracker;
}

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

// What a collider's shape is built from; the shape is rebuilt when this changes.
struct ShapeDesc {
  int kind = 0;
  float params[4] = {0, 0, 0, 0};
  Vec3 center{0.0f};
  Vec3 scale{1.0f};
  const void* mesh = nullptr;
  uint64_t meshVersion = 0;
  bool operator==(const ShapeDesc&) const = default;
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
  friend class PhysicsWorld;
  friend class physics_detail::ContactTracker;
  friend class Rigidbody;
  enum class Slot : uint8_t { None, Waiting, Part, Standalone };

  ShapeDesc CurrentDesc() const;
  btCollisionShape& Shape();  // built on first use
  void RebuildShape();

  bool isTrigger_ = false;
  PhysicsMaterial material_;
  Vec3 center_{0.0f};

  // Kept by the physics world.
  PhysicsWorld* world_ = nullptr;  // the world that knows this collider
  uint32_t serial_ = 0;            // order of first joining; 0 before
  Slot slot_ = Slot::None;
  bool dirty_ = false;             // in the world's list of changed colliders
  bool listening_ = true;          // its object (or its body's) has components that may hear reports
  Rigidbody* body_ = nullptr;      // Part: its body; Standalone: the body it follows, or null (static)
  int part_ = -1;                  // Part: child index in the body's compound
  size_t index_ = 0;               // Standalone: place in the world's list
  std::shared_ptr<btCollisionShape> shape_;  // shared with colliders of the same shape and size
  std::unique_ptr<btRigidBody> object_;  // Standalone: its own collision object
  ShapeDesc built_;
  bool builtTrigger_ = false;
  PhysicsMaterial builtMaterial_;
  // Standalone: the object pose last given to Bullet. Part on a child object: its pose
  // relative to the body's object.
  Vec3 lastPosition_{0.0f};
  Quat lastRotation_ = kIdentityRotation;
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
