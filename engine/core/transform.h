#pragma once
// Position, rotation and scale of a scene object, local to its parent, and their world forms.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  SceneObject& Owner() const { return *owner_; }

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkChanged();
  }
  void SetLocalRotation(const Quat& r) {
    localRotation_ = glm::normalize(r);
    MarkChanged();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkChanged();
  }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
  }

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

  Mat4 LocalToWorld() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }

  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * Euler(eulerDegrees)); }
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);

  // Change marks, for systems that keep world values of transforms: every change of this
  // transform's position, rotation, scale or parent, or of a transform above it, sets all marks
  // of this transform and of every transform under it. A system clears its own mark when it has
  // taken the world values, and need not look again while the mark stays clear.
  //   if (t.HasChanged(Transform::kPhysicsMark)) Sync(t.Position(), t.Rotation());
  //   t.ClearChanged(Transform::kPhysicsMark);
  static constexpr uint8_t kPhysicsMark = 1;  // the physics world's colliders with an object of their own
  static constexpr uint8_t kBodyMark = 2;     // the physics world's rigid bodies
  bool HasChanged(uint8_t mark) const { return (changed_ & mark) != 0; }
  void ClearChanged(uint8_t mark) { changed_ = static_cast<uint8_t>(changed_ & ~mark); }

  Transform* Parent() const { return parent_; }
  // Keeps the world position, rotation and scale when keepWorld is set.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Transform* Child(size_t i) const { return children_[i]; }
  Transform* Find(std::string_view childName) const;
  Transform& Root();
  bool IsChildOf(const Transform& other) const;

 private:
  friend class SceneObject;
  // Sets every mark here and below (a transform that moves carries its children along).
  void MarkChanged() {
    changed_ = 0xff;
    if (!children_.empty()) MarkChildren();
  }
  void MarkChildren();
  friend class Scene;
  friend class Application;
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = kIdentityRotation;
  Vec3 localScale_{1.0f};
  uint8_t changed_ = 0xff;  // a new transform is new to every system
};

}  // namespace engine
