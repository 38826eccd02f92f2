/*
 * Turns collider settings into Bullet collision shapes and keeps them in step with the physics
 * world. Setters store a value and notify the world; a shape is then made in two stages, Describe
 * reducing settings and world scale to a ShapeDesc, and MakeShape building from it. The desc used
 * is kept in state_.built, so a stale shape can be recognised. A collider has to leave the world
 * before its shape, or data the shape points to, is freed.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
enum ShapeKind { kSphere = 1, kBox, kCapsule, kMesh };
constexpr float kMinSize = 1e-4f;  // shapes never shrink below this, so Bullet stays sound
}  // namespace

// Both accessors read through collider unchecked, so it must be set.
SceneObject& Collision::OtherObject() const { return collider->Owner(); }
Transform& Collision::OtherTransform() const { return collider->GetTransform(); }

// ---- Collider ----------------------------------------------------------------------------

Collider::Collider() {
  SetUsesFrameHooks(false);  // the physics world steps it
  SetHearsContacts(false);
}

// Subclass members are already gone here, so a subclass whose shape refers to its own data must
// call DropShape in its own destructor.
Collider::~Collider() {
  if (state_.world) state_.world->Leave(*this);
}

// Leaving comes first, so the world is not left holding a shape that is being released.
void Collider::DropShape() {
  if (state_.world) state_.world->Leave(*this);
  state_.shape.reset();
}

void Collider::OnEnable() { PhysicsWorld::Of(App()).Detail().Enlist(*this); }

// Without a world there is nobody to tell: GetBounds compares descriptions itself.
void Collider::SettingsChanged() {
  if (state_.world) state_.world->Changed(*this);
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  SettingsChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
  material_ = material;
  SettingsChanged();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  SettingsChanged();
}

void Collider::OnDisable() {
  if (state_.world) state_.world->Leave(*this);
}

bool Collider::InWorld() const {
  return state_.slot == physics_detail::Slot::Part || state_.slot == physics_detail::Slot::Standalone;
}

// In the world the answer is the body recorded in state_, without a look at the hierarchy.
// Otherwise the search climbs from the collider's own object to the root, passing over bodies that
// are inactive or disabled.
Rigidbody* Collider::AttachedRigidbody() const {
  if (state_.slot == physics_detail::Slot::Part || state_.slot == physics_detail::Slot::Standalone) return state_.body;
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Rigidbody* rb = t->Owner().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

namespace physics_detail {

ShapeDesc World::CurrentDesc(const Collider& c) {
  ShapeDesc desc;
  // Must be set before Describe, which multiplies by it. Taking absolute values means a mirrored
  // object does not mirror its centre: scale -2 and centre 1 give 2, as in GetBounds.
  desc.scale = glm::abs(c.GetTransform().LossyScale());
  desc.center = c.center_ * desc.scale;
  c.Describe(desc);
  return desc;
}

// Builds on first use only and does not check for changed settings; callers that need a fresh
// shape call RebuildShape.
btCollisionShape& World::ShapeOf(Collider& c) {
  if (!c.state_.shape) RebuildShape(c);
  return *c.state_.shape;
}

void World::RebuildShape(Collider& c) {
  ColliderState& s = c.state_;
  s.built = CurrentDesc(c);
  s.builtTrigger = c.isTrigger_;
  // The old mesh shape points into buffers that MakeShape refills, so it is released first.
  s.shape.reset();
  // Mesh shapes refer to buffers owned by one collider and are therefore never taken from the
  // world's shared shapes.
  if (s.world && !c.IsMesh())
    s.shape = s.world->SharedShape(s.built, c);
  else
    s.shape = c.MakeShape(s.built);
}

}  // namespace physics_detail

Bounds Collider::GetBounds() const {
  // In the world the shape is the world's; outside it, it follows the settings at once.
  auto* self = const_cast<Collider*>(this);
  if (!InWorld() && (!state_.shape || state_.built != physics_detail::World::CurrentDesc(*this)))
    physics_detail::World::RebuildShape(*self);
  btCollisionShape& shape = physics_detail::World::ShapeOf(*self);
  const Transform& t = GetTransform();
  const Quat rotation = t.Rotation();
  // The shape is built around the collider's centre, so the scaled and rotated centre goes into
  // the pose. At position (5, 0, 0), scale 2, turned 90 degrees about y, a centre of (1, 0, 0)
  // puts the shape at (5, 0, -2).
  const btTransform pose = ToBt(t.Position() + rotation * (center_ * glm::abs(t.LossyScale())), rotation);
  btVector3 lo, hi;
  shape.getAabb(pose, lo, hi);
  const Vec3 min = ToGlm(lo), max = ToGlm(hi);
  Bounds b;
  b.center = (min + max) * 0.5f;
  b.extents = (max - min) * 0.5f;
  return b;
}

// ---- shapes ------------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  SettingsChanged();
}

float SphereCollider::WorldRadius() const {
  const Vec3 s = glm::abs(GetTransform().LossyScale());
  return radius_ * std::max({s.x, s.y, s.z});
}

void SphereCollider::Describe(ShapeDesc& desc) const {
  desc.kind = kSphere;
  // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) gives 1.5.
  desc.params[0] = radius_ * std::max({desc.scale.x, desc.scale.y, desc.scale.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const ShapeDesc& desc) {
  return std::make_unique<btSphereShape>(std::max(desc.params[0], kMinSize));
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  SettingsChanged();
}

void BoxCollider::Describe(ShapeDesc& desc) const {
  desc.kind = kBox;
  // Bullet takes half sizes: size (2, 1, 4) at scale (1, 2, 1) gives (1, 1, 2). A negative size
  // counts as positive.
  const Vec3 half = glm::abs(size_) * desc.scale * 0.5f;
  desc.params[0] = half.x;
  desc.params[1] = half.y;
  desc.params[2] = half.z;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const ShapeDesc& desc) {
  const btVector3 half(std::max(desc.params[0], kMinSize), std::max(desc.params[1], kMinSize),
                       std::max(desc.params[2], kMinSize));
  auto box = std::make_unique<btBoxShape>(half);
  // Bullet keeps its margin inside the box; a thin box needs a thinner margin.
  const btScalar smallest = std::min({half.x(), half.y(), half.z()});
  // Half sizes of (0.5, 0.01, 0.5) give a margin of 0.005 instead of 0.04.
  box->setMargin(std::min(btScalar(0.04), smallest * btScalar(0.5)));
  return box;
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  SettingsChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  SettingsChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  SettingsChanged();
}

void CapsuleCollider::Describe(ShapeDesc& desc) const {
  desc.kind = kCapsule;
  const int axis = static_cast<int>(direction_);
  const float along = desc.scale[axis];
  // The radius follows the larger of the two scales across the axis, keeping the section round.
  // Radius 0.5 and height 2 along Y at scale (1, 3, 2) become radius 1 and height 6.
  const float across = std::max(desc.scale[(axis + 1) % 3], desc.scale[(axis + 2) % 3]);
  desc.params[0] = std::abs(radius_) * across;
  desc.params[1] = std::abs(height_) * along;
  desc.params[2] = static_cast<float>(axis);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const ShapeDesc& desc) {
  const btScalar r = std::max(desc.params[0], kMinSize);
  // Height 6 with radius 1 leaves a cylinder of 4; a height below two radii leaves 0, which is a
  // sphere.
  const btScalar cylinder = std::max(desc.params[1] - 2.0f * r, 0.0f);  // Bullet counts the caps apart
  switch (static_cast<int>(desc.params[2])) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() {
  DropShape();  // the shape refers to the mesh data
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // New lists can match the old ones in length and even in address, so the counter is what
  // reliably marks a change. The current shape stays valid meanwhile, as it reads the bullet
  // copies rather than these lists.
  ++version_;
  SettingsChanged();
}

void MeshCollider::Describe(ShapeDesc& desc) const {
  desc.kind = kMesh;
  desc.params[0] = static_cast<float>(vertices_.size());
  desc.params[1] = static_cast<float>(indices_.size());
  desc.mesh = vertices_.data();
  desc.meshVersion = version_;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const ShapeDesc& desc) {
  std::string problem;
  if (indices_.empty() || indices_.size() % 3 != 0) problem = "needs three indices per triangle";
  // Runs even after the first check failed; a bad index then replaces the message.
  for (int i : indices_)
    if (i < 0 || static_cast<size_t>(i) >= vertices_.size()) problem = "has an index outside its vertex list";
  meshData_.reset();
  if (!problem.empty()) {
    App().GetLog().Error("MeshCollider " + problem + "; it collides with nothing", this);
    return std::make_unique<btEmptyShape>();
  }
  bulletVertices_.clear();
  bulletVertices_.reserve(vertices_.size() * 3);
  for (const Vec3& v : vertices_) {
    // Scale is baked into the vertices, so a change of scale needs a new shape.
    const Vec3 p = v * desc.scale;
    bulletVertices_.insert(bulletVertices_.end(), {p.x, p.y, p.z});
  }
  // Triangles without area give Bullet no normal to push along: they are left out.
  bulletIndices_.clear();
  bulletIndices_.reserve(indices_.size());
  auto corner = [&](int i) {
    const float* p = &bulletVertices_[static_cast<size_t>(i) * 3];
    return Vec3(p[0], p[1], p[2]);
  };
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const Vec3 a = corner(indices_[t]), b = corner(indices_[t + 1]), c = corner(indices_[t + 2]);
    const Vec3 n = glm::cross(b - a, c - a);
    // The cross product is twice the area long, so this is four times the area squared; the 1e-14
    // limit drops scaled triangles of about 5e-8 or less.
    const float area2 = glm::dot(n, n);
    if (!std::isfinite(area2) || !(area2 > 1e-14f)) continue;
    bulletIndices_.insert(bulletIndices_.end(), {indices_[t], indices_[t + 1], indices_[t + 2]});
  }
  // Reached when each triangle was dropped; unlike bad indices, this logs nothing.
  if (bulletIndices_.empty()) return std::make_unique<btEmptyShape>();
  // Bullet keeps pointers to both vectors, not copies: they must not be changed or freed while the
  // shape exists. The strides are in bytes.
  meshData_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(bulletIndices_.size() / 3), bulletIndices_.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices_.size()), bulletVertices_.data(), static_cast<int>(3 * sizeof(float)));
  return std::make_unique<btBvhTriangleMeshShape>(meshData_.get(), true);
}

}  // namespace engine
