/*
 * Stores only local values and the parent link, and works out world position, rotation and scale
 * by recursing up the parent chain on each call. World setters go the other way: they bring the
 * value into the parent's space, store it as local and mark the subtree changed. Reparenting
 * combines both, reading world values before the links move and writing them back afterwards.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"

namespace engine {

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quat Transform::Rotation() const {
  if (!parent_) return localRotation_;
  return glm::normalize(parent_->Rotation() * localRotation_);
}

// Multiplies the scales axis by axis and ignores the rotations between them, so under a turned,
// unevenly scaled parent the result is only approximate. A scale of 2 under 3 gives 6.
Vec3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  return parent_->LossyScale() * localScale_;
}

void Transform::MarkChildren() {
  for (Transform* child : children_) child->MarkChanged();
}

void Transform::SetPosition(const Vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  MarkChanged();
}

void Transform::SetRotation(const Quat& world) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
  MarkChanged();
}

Mat4 Transform::LocalToWorld() const {
  Mat4 local =
      glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  const Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint starting from the root. For an unrotated root at x = 10 with scale 2,
// world x = 14 becomes (14 - 10) / 2 = 2. An axis scaled to 0 yields 0.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vec3 d = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = AngleAxis(degrees, axis);
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Taken before the links change, because all three are computed through parent_.
  const Vec3 pos = Position();
  const Quat rot = Rotation();
  const Vec3 scale = LossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  owner_->App().HierarchyChanged();
  MarkChanged();
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1.0f);
    // A zero parent scale cannot be divided out, so the world scale itself is kept as the local
    // one.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
    // Written without another MarkChanged: the calls above have already marked this subtree.
    localScale_ = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
  }
  owner_->UpdateActiveInHierarchy(parent_ ? parent_->Owner().ActiveInHierarchy() : true);
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->Owner().Name() == childName) return c;
  return nullptr;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
