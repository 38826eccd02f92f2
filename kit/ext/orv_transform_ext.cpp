/*
 * Works out new positions, rotations and scales and writes them through the transform's setters.
 * The component edits in the header all end in Place, which lets only finite positions through;
 * the resets write constants and skip that check. Both LookAtY forms flatten the offset to the
 * target first and return early when it gives no direction.
 */
#include "kit/ext/orv_transform_ext.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"

using engine::Transform;
using engine::Vec3;

Transform& OrvTransformExt::Place(Transform& t, const Vec3& world) {
  if (!engine::IsFinite(world)) {
    t.Owner().App().GetLog().Error(
        "OrvTransformExt: the new position of '" + t.Owner().Name() + "' is not a finite point; it stays where it was",
        &t.Owner());
    // Returning the transform after a refusal too keeps a chain of calls going.
    return t;
  }
  t.SetPosition(world);
  return t;
}

Transform& OrvTransformExt::ResetPosition(Transform& t) {
  t.SetPosition(Vec3(0.0f));
  return t;
}

Transform& OrvTransformExt::ResetRotation(Transform& t) {
  t.SetRotation(engine::kIdentityRotation);
  return t;
}

Transform& OrvTransformExt::ResetLocalPosition(Transform& t) {
  t.SetLocalPosition(Vec3(0.0f));
  return t;
}

Transform& OrvTransformExt::ResetLocalRotation(Transform& t) {
  t.SetLocalRotation(engine::kIdentityRotation);
  return t;
}

Transform& OrvTransformExt::ResetLocalScale(Transform& t) {
  t.SetLocalScale(Vec3(1.0f));
  return t;
}

Transform& OrvTransformExt::ResetTransform(Transform& t) {
  ResetPosition(t);
  ResetLocalRotation(t);
  return ResetLocalScale(t);
}

Vec3 OrvTransformExt::Invert(const Transform& t) {
  // A local scale of (2, 4, 0.5) gives (0.5, 0.25, 2).
  const Vec3& s = t.LocalScale();
  return Vec3(1.0f / s.x, 1.0f / s.y, 1.0f / s.z);
}

namespace {

// The horizontal offset from the object to the target.
Vec3 ViewingDirection(const Transform& t, const Vec3& target) {
  const Vec3 p = t.Position();
  return Vec3(target.x - p.x, 0.0f, target.z - p.z);
}

// A zero offset names no direction to look along; the squared length is enough to tell.
bool Usable(const Vec3& dir) { return engine::IsFinite(dir) && glm::dot(dir, dir) > 0.0f; }

}  // namespace

Transform& OrvTransformExt::LookAtY(Transform& t, const Vec3& target) {
  const Vec3 dir = ViewingDirection(t, target);
  if (!Usable(dir)) return t;
  const engine::Quat current = t.Rotation();
  t.SetRotation(engine::LookRotation(dir, Vec3(0, 1, 0), current));
  return t;
}

Transform& OrvTransformExt::LookAtY(Transform& t, const Vec3& target, float damp) {
  const Vec3 dir = ViewingDirection(t, target);
  if (!Usable(dir)) return t;
  // NaN counts as 0, which means no turn.
  const float f = std::isnan(damp) ? 0.0f : engine::Clamp01(damp);
  const engine::Quat current = t.Rotation();
  const engine::Quat wanted = engine::LookRotation(dir, Vec3(0, 1, 0), current);
  // Repeated calls with damp 0.5 and a fixed target leave half the angle, then a quarter.
  // Normalizing keeps rounding errors from building up over such calls.
  const engine::Quat turned = glm::normalize(glm::slerp(current, wanted, f));
  if (engine::IsFinite(turned)) t.SetRotation(turned);
  return t;
}

// The result is the transform that carries the scale, not the scale itself, and it can be t.
Transform* OrvTransformExt::GetParentLocalScale(Transform& t) {
  for (Transform* at = &t; at; at = at->Parent())
    if (!engine::ApproximatelyEqual(at->LocalScale(), Vec3(1.0f))) return at;
  return nullptr;
}
