#pragma once
// Extensions of transforms: world-position edits by component, resets, a turn about the
// vertical, and walks through parents and children.
//
//   OrvTransformExt::SetPositionY(t, 0.0f).IncreasePositionX(t, 2.0f);  // chainable
//   OrvTransformExt::SetPositionXZ(t, engine::Vec2(3, 4));              // x = 3, z = 4
//   OrvTransformExt::LookAtY(t, target, 0.1f);                          // a tenth of the way
//   for (engine::Transform* child : OrvTransformExt::GetChildren(t)) ...
//
// Every position operation works on the world position and returns the transform. A pair as a
// Vec2 gives its x to the first named component and its y to the second. A new position that
// is not a finite number is refused (an error in the log, the object as context) and the
// object stays where it was.
//
// LookAtY turns the object about the world's vertical only: its viewing direction is the
// horizontal offset to the target (vertical component 0), so the object stays upright
// whatever the target's height. A target straight above or below (or at the object's own
// position) leaves the rotation alone.

#include <span>

#include "engine/core/transform.h"
#include "engine/math/math.h"

class OrvTransformExt {
 public:
  using Transform = engine::Transform;
  using Vec2 = engine::Vec2;
  using Vec3 = engine::Vec3;

  // ---- position: the named components replaced ----
  static Transform& SetPositionX(Transform& t, float x) { return Place(t, Set<0>(t, x)); }
  static Transform& SetPositionY(Transform& t, float y) { return Place(t, Set<1>(t, y)); }
  static Transform& SetPositionZ(Transform& t, float z) { return Place(t, Set<2>(t, z)); }
  static Transform& SetPositionXY(Transform& t, float x, float y) { return Place(t, Set<0, 1>(t, x, y)); }
  static Transform& SetPositionXZ(Transform& t, float x, float z) { return Place(t, Set<0, 2>(t, x, z)); }
  static Transform& SetPositionYZ(Transform& t, float y, float z) { return Place(t, Set<1, 2>(t, y, z)); }
  static Transform& SetPositionXY(Transform& t, Vec2 v) { return SetPositionXY(t, v.x, v.y); }
  static Transform& SetPositionXZ(Transform& t, Vec2 v) { return SetPositionXZ(t, v.x, v.y); }
  static Transform& SetPositionYZ(Transform& t, Vec2 v) { return SetPositionYZ(t, v.x, v.y); }

  // ---- position: the values added to the named components ----
  static Transform& IncreasePositionX(Transform& t, float x) { return Move(t, Vec3(x, 0, 0)); }
  static Transform& IncreasePositionY(Transform& t, float y) { return Move(t, Vec3(0, y, 0)); }
  static Transform& IncreasePositionZ(Transform& t, float z) { return Move(t, Vec3(0, 0, z)); }
  static Transform& IncreasePositionXY(Transform& t, float x, float y) { return Move(t, Vec3(x, y, 0)); }
  static Transform& IncreasePositionXZ(Transform& t, float x, float z) { return Move(t, Vec3(x, 0, z)); }
  static Transform& IncreasePositionYZ(Transform& t, float y, float z) { return Move(t, Vec3(0, y, z)); }
  static Transform& IncreasePositionXY(Transform& t, Vec2 v) { return IncreasePositionXY(t, v.x, v.y); }
  static Transform& IncreasePositionXZ(Transform& t, Vec2 v) { return IncreasePositionXZ(t, v.x, v.y); }
  static Transform& IncreasePositionYZ(Transform& t, Vec2 v) { return IncreasePositionYZ(t, v.x, v.y); }

  // ---- position: the values subtracted from the named components ----
  static Transform& DecreasePositionX(Transform& t, float x) { return Move(t, -Vec3(x, 0, 0)); }
  static Transform& DecreasePositionY(Transform& t, float y) { return Move(t, -Vec3(0, y, 0)); }
  static Transform& DecreasePositionZ(Transform& t, float z) { return Move(t, -Vec3(0, 0, z)); }
  static Transform& DecreasePositionXY(Transform& t, float x, float y) { return Move(t, -Vec3(x, y, 0)); }
  static Transform& DecreasePositionXZ(Transform& t, float x, float z) { return Move(t, -Vec3(x, 0, z)); }
  static Transform& DecreasePositionYZ(Transform& t, float y, float z) { return Move(t, -Vec3(0, y, z)); }
  static Transform& DecreasePositionXY(Transform& t, Vec2 v) { return DecreasePositionXY(t, v.x, v.y); }
  static Transform& DecreasePositionXZ(Transform& t, Vec2 v) { return DecreasePositionXZ(t, v.x, v.y); }
  static Transform& DecreasePositionYZ(Transform& t, Vec2 v) { return DecreasePositionYZ(t, v.x, v.y); }

  // ---- resets ----
  // World position (0, 0, 0).
  static Transform& ResetPosition(Transform& t);
  // World rotation: identity.
  static Transform& ResetRotation(Transform& t);
  static Transform& ResetLocalPosition(Transform& t);
  static Transform& ResetLocalRotation(Transform& t);
  // Local scale (1, 1, 1).
  static Transform& ResetLocalScale(Transform& t);
  // ResetPosition, then ResetLocalRotation, then ResetLocalScale: a child lands on the world
  // origin, turned and sized like its parent.
  static Transform& ResetTransform(Transform& t);

  // (1 / sx, 1 / sy, 1 / sz) of the local scale; a zero component gives infinity.
  static Vec3 Invert(const Transform& t);

  // Sets the world rotation to look along the horizontal offset to `target`, world up as up.
  static Transform& LookAtY(Transform& t, const Vec3& target);
  // Turns only the fraction `damp` (clamped to [0, 1]) of the way there, by spherical
  // interpolation from the current world rotation. `damp` is not scaled by frame time.
  static Transform& LookAtY(Transform& t, const Vec3& target, float damp);

  // The nearest transform, from `t` itself up through its parents, whose local scale is not
  // (1, 1, 1) (engine vector equality); null when there is none up to the root.
  static Transform* GetParentLocalScale(Transform& t);

  // The direct children in the engine's child order: a view of the transform's own list, read
  // as it is walked. Adding or removing children of `src` while walking it invalidates the view;
  // copy it first (std::vector<engine::Transform*>(v.begin(), v.end())) when the walk changes them.
  static std::span<Transform* const> GetChildren(const Transform& src) { return src.Children(); }

 private:
  template <int I>
  static Vec3 Set(const Transform& t, float a) {
    Vec3 p = t.Position();
    p[I] = a;
    return p;
  }
  template <int I, int J>
  static Vec3 Set(const Transform& t, float a, float b) {
    Vec3 p = t.Position();
    p[I] = a;
    p[J] = b;
    return p;
  }
  static Transform& Move(Transform& t, const Vec3& delta) { return Place(t, t.Position() + delta); }
  // Puts the object at a world position, unless that is not a finite point.
  static Transform& Place(Transform& t, const Vec3& world);
};
