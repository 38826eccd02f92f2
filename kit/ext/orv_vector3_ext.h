/*
 * Edits 3D vectors and converts them to 2D and 4D ones, mostly through two small template
 * families. With changes one or two components of a Vec3 by an operation fixed at compile time;
 * Four widens a Vec3 to a Vec4 and then overwrites one or two components. The public methods
 * choose the operation and the component indices (0 is x, 1 is y, 2 is z) and pass the values on.
 * Overloads taking a Vec2 unpack it into a float overload or forward to one that does. No state is
 * shared, so calls may come in any order.
 */
#pragma once
// Extensions of 3D vectors. A vector is a value: every operation returns a new vector and none
// changes its argument.
//
//   Vec3 v{1, 2, 3};
//   OrvVector3Ext::SetY(v, 0.0f);                 // (1, 0, 3)
//   OrvVector3Ext::IncreaseXZ(v, Vec2(10, 20));   // (11, 2, 23): x from the Vec2's x, z from its y
//   OrvVector3Ext::ResetNewXY(v);                 // (0, 0, 3)
//   OrvVector3Ext::XZ(v);                         // Vec2(1, 3)
//   OrvVector3Ext::ToVector4YZ(v, 7.0f, 8.0f, 1.0f);  // Vec4(1, 7, 8, 1); w is 0 when not given
//
// Stems Set, Increase and Decrease (and their "New" twins, which do the same) come for X, Y, Z
// with one float, and for XY, XZ, YZ with two floats or one Vec2; Reset (and ResetNew) set the
// named components to 0.

#include "engine/math/math.h"

namespace orv_vector3_detail {

// Used as a template argument of With, so each public method fixes its operation at compile time.
enum class Op { Set, Add, Subtract };

// Here a is the component's present value and b the caller's: a = 2 and b = 5 give 5 for Set, 7
// for Add and -3 for Subtract. Set ignores a, so it replaces even a not-a-number, which the other
// two would carry on. Subtract is the fallback rather than a tested case, so a further Op needs
// its own branch here.
constexpr float Apply(Op op, float a, float b) { return op == Op::Set ? b : op == Op::Add ? a + b : a - b; }

// The vector with component I (and J) changed by `op` with the given values.
template <Op op, int I>
constexpr engine::Vec3 With(engine::Vec3 v, float a) {
  v[I] = Apply(op, v[I], a);
  return v;
}
template <Op op, int I, int J>
constexpr engine::Vec3 With(engine::Vec3 v, float a, float b) {
  v[I] = Apply(op, v[I], a);
  v[J] = Apply(op, v[J], b);
  return v;
}

// (x, y, z, w) of the source, with component I (and J) replaced.
template <int I>
constexpr engine::Vec4 Four(const engine::Vec3& v, float a, float w) {
  // All three source components are copied first, so the ones not named by an index come through
  // unchanged.
  engine::Vec4 r(v, w);
  r[I] = a;
  return r;
}
// The two-component form keeps the pairing of With: Four<0, 2> on (1, 2, 3) with 7, 8 and w = 9
// gives (7, 2, 8, 9).
template <int I, int J>
constexpr engine::Vec4 Four(const engine::Vec3& v, float a, float b, float w) {
  engine::Vec4 r(v, w);
  // These writes must follow the construction of r, which would otherwise put the source's
  // components back.
  r[I] = a;
  r[J] = b;
  return r;
}

}  // namespace orv_vector3_detail

// The indices handed to With and Four must match the letters in the method's name and the order of
// its arguments. The compiler can't catch a mismatch, since every value is a float.
class OrvVector3Ext {
  using Vec2 = engine::Vec2;
  using Vec3 = engine::Vec3;
  using Vec4 = engine::Vec4;
  using Op = orv_vector3_detail::Op;

 public:
  // ---- Set ----
  static constexpr Vec3 SetX(Vec3 v, float x) { return orv_vector3_detail::With<Op::Set, 0>(v, x); }
  static constexpr Vec3 SetY(Vec3 v, float y) { return orv_vector3_detail::With<Op::Set, 1>(v, y); }
  static constexpr Vec3 SetZ(Vec3 v, float z) { return orv_vector3_detail::With<Op::Set, 2>(v, z); }
  static constexpr Vec3 SetXY(Vec3 v, float x, float y) { return orv_vector3_detail::With<Op::Set, 0, 1>(v, x, y); }
  // The indices skip 1, so y is kept and the second value lands in z.
  static constexpr Vec3 SetXZ(Vec3 v, float x, float z) { return orv_vector3_detail::With<Op::Set, 0, 2>(v, x, z); }
  static constexpr Vec3 SetYZ(Vec3 v, float y, float z) { return orv_vector3_detail::With<Op::Set, 1, 2>(v, y, z); }
  static constexpr Vec3 SetXY(Vec3 v, Vec2 xy) { return SetXY(v, xy.x, xy.y); }
  // The Vec2's second component is called y but is stored in z: SetXZ on (1, 2, 3) with (8, 9)
  // gives (8, 2, 9).
  static constexpr Vec3 SetXZ(Vec3 v, Vec2 xz) { return SetXZ(v, xz.x, xz.y); }
  // Both values move up one place, x into y and y into z: (1, 2, 3) with (8, 9) gives (1, 8, 9).
  static constexpr Vec3 SetYZ(Vec3 v, Vec2 yz) { return SetYZ(v, yz.x, yz.y); }
  // ---- SetNew: the same as Set ----
  static constexpr Vec3 SetNewX(Vec3 v, float x) { return SetX(v, x); }
  // The SetNew methods hold no logic of their own, so a change to a Set method reaches its twin as
  // well.
  static constexpr Vec3 SetNewY(Vec3 v, float y) { return SetY(v, y); }
  static constexpr Vec3 SetNewZ(Vec3 v, float z) { return SetZ(v, z); }
  static constexpr Vec3 SetNewXY(Vec3 v, float x, float y) { return SetXY(v, x, y); }
  static constexpr Vec3 SetNewXZ(Vec3 v, float x, float z) { return SetXZ(v, x, z); }
  static constexpr Vec3 SetNewYZ(Vec3 v, float y, float z) { return SetYZ(v, y, z); }
  static constexpr Vec3 SetNewXY(Vec3 v, Vec2 xy) { return SetXY(v, xy); }
  static constexpr Vec3 SetNewXZ(Vec3 v, Vec2 xz) { return SetXZ(v, xz); }
  static constexpr Vec3 SetNewYZ(Vec3 v, Vec2 yz) { return SetYZ(v, yz); }
  // ---- Increase ----
  static constexpr Vec3 IncreaseX(Vec3 v, float x) { return orv_vector3_detail::With<Op::Add, 0>(v, x); }
  // The sum isn't limited to a range, and a negative amount lowers the component.
  static constexpr Vec3 IncreaseY(Vec3 v, float y) { return orv_vector3_detail::With<Op::Add, 1>(v, y); }
  static constexpr Vec3 IncreaseZ(Vec3 v, float z) { return orv_vector3_detail::With<Op::Add, 2>(v, z); }
  static constexpr Vec3 IncreaseXY(Vec3 v, float x, float y) {
    return orv_vector3_detail::With<Op::Add, 0, 1>(v, x, y);
  }
  // Each component gets its own amount, and y passes through untouched.
  static constexpr Vec3 IncreaseXZ(Vec3 v, float x, float z) {
    return orv_vector3_detail::With<Op::Add, 0, 2>(v, x, z);
  }
  static constexpr Vec3 IncreaseYZ(Vec3 v, float y, float z) {
    return orv_vector3_detail::With<Op::Add, 1, 2>(v, y, z);
  }
  static constexpr Vec3 IncreaseXY(Vec3 v, Vec2 xy) { return IncreaseXY(v, xy.x, xy.y); }
  // Here the Vec2 is an offset in the ground-plane order x, z, so its y is added to the vector's
  // z.
  static constexpr Vec3 IncreaseXZ(Vec3 v, Vec2 xz) { return IncreaseXZ(v, xz.x, xz.y); }
  static constexpr Vec3 IncreaseYZ(Vec3 v, Vec2 yz) { return IncreaseYZ(v, yz.x, yz.y); }
  // ---- IncreaseNew: the same as Increase ----
  static constexpr Vec3 IncreaseNewX(Vec3 v, float x) { return IncreaseX(v, x); }
  static constexpr Vec3 IncreaseNewY(Vec3 v, float y) { return IncreaseY(v, y); }
  static constexpr Vec3 IncreaseNewZ(Vec3 v, float z) { return IncreaseZ(v, z); }
  // Unlike the one-component twins, the three two-float twins here name the template directly
  // instead of calling their Increase counterpart, so a change to IncreaseXY has to be repeated in
  // this method.
  static constexpr Vec3 IncreaseNewXY(Vec3 v, float x, float y) {
    return orv_vector3_detail::With<Op::Add, 0, 1>(v, x, y);
  }
  static constexpr Vec3 IncreaseNewXZ(Vec3 v, float x, float z) {
    return orv_vector3_detail::With<Op::Add, 0, 2>(v, x, z);
  }
  static constexpr Vec3 IncreaseNewYZ(Vec3 v, float y, float z) {
    return orv_vector3_detail::With<Op::Add, 1, 2>(v, y, z);
  }
  // The Vec2 twins do go through the Increase methods, and so follow any change made there.
  static constexpr Vec3 IncreaseNewXY(Vec3 v, Vec2 xy) { return IncreaseXY(v, xy); }
  static constexpr Vec3 IncreaseNewXZ(Vec3 v, Vec2 xz) { return IncreaseXZ(v, xz); }
  static constexpr Vec3 IncreaseNewYZ(Vec3 v, Vec2 yz) { return IncreaseYZ(v, yz); }
  // ---- Decrease ----
  static constexpr Vec3 DecreaseX(Vec3 v, float x) { return orv_vector3_detail::With<Op::Subtract, 0>(v, x); }
  // The amount is taken from the component, not the other way round, and the result may drop below
  // zero: DecreaseY on (1, 2, 3) with 5 gives (1, -3, 3).
  static constexpr Vec3 DecreaseY(Vec3 v, float y) { return orv_vector3_detail::With<Op::Subtract, 1>(v, y); }
  static constexpr Vec3 DecreaseZ(Vec3 v, float z) { return orv_vector3_detail::With<Op::Subtract, 2>(v, z); }
  static constexpr Vec3 DecreaseXY(Vec3 v, float x, float y) {
    return orv_vector3_detail::With<Op::Subtract, 0, 1>(v, x, y);
  }
  // Equal to IncreaseXZ with both amounts negated.
  static constexpr Vec3 DecreaseXZ(Vec3 v, float x, float z) {
    return orv_vector3_detail::With<Op::Subtract, 0, 2>(v, x, z);
  }
  static constexpr Vec3 DecreaseYZ(Vec3 v, float y, float z) {
    return orv_vector3_detail::With<Op::Subtract, 1, 2>(v, y, z);
  }
  static constexpr Vec3 DecreaseXY(Vec3 v, Vec2 xy) { return DecreaseXY(v, xy.x, xy.y); }
  static constexpr Vec3 DecreaseXZ(Vec3 v, Vec2 xz) { return DecreaseXZ(v, xz.x, xz.y); }
  // The Vec2's x is taken from y and its y from z: (5, 6, 7) with (1, 2) gives (5, 5, 5).
  static constexpr Vec3 DecreaseYZ(Vec3 v, Vec2 yz) { return DecreaseYZ(v, yz.x, yz.y); }
  // ---- DecreaseNew: the same as Decrease ----
  static constexpr Vec3 DecreaseNewX(Vec3 v, float x) { return DecreaseX(v, x); }
  static constexpr Vec3 DecreaseNewY(Vec3 v, float y) { return DecreaseY(v, y); }
  static constexpr Vec3 DecreaseNewZ(Vec3 v, float z) { return DecreaseZ(v, z); }
  // As with IncreaseNewXY, the two-float twins repeat the template call, so they must be kept in
  // step with DecreaseXY, DecreaseXZ and DecreaseYZ by hand.
  static constexpr Vec3 DecreaseNewXY(Vec3 v, float x, float y) {
    return orv_vector3_detail::With<Op::Subtract, 0, 1>(v, x, y);
  }
  static constexpr Vec3 DecreaseNewXZ(Vec3 v, float x, float z) {
    return orv_vector3_detail::With<Op::Subtract, 0, 2>(v, x, z);
  }
  static constexpr Vec3 DecreaseNewYZ(Vec3 v, float y, float z) {
    return orv_vector3_detail::With<Op::Subtract, 1, 2>(v, y, z);
  }
  static constexpr Vec3 DecreaseNewXY(Vec3 v, Vec2 xy) { return DecreaseXY(v, xy); }
  static constexpr Vec3 DecreaseNewXZ(Vec3 v, Vec2 xz) { return DecreaseXZ(v, xz); }
  static constexpr Vec3 DecreaseNewYZ(Vec3 v, Vec2 yz) { return DecreaseYZ(v, yz); }
  // ---- Reset: the named components set to 0 ----
  static constexpr Vec3 ResetX(Vec3 v) { return orv_vector3_detail::With<Op::Set, 0>(v, 0.0f); }
  // Zero is assigned rather than reached by subtracting the component from itself, which would
  // leave not-a-number in a component that is infinite or not-a-number.
  static constexpr Vec3 ResetY(Vec3 v) { return orv_vector3_detail::With<Op::Set, 1>(v, 0.0f); }
  static constexpr Vec3 ResetZ(Vec3 v) { return orv_vector3_detail::With<Op::Set, 2>(v, 0.0f); }
  static constexpr Vec3 ResetXY(Vec3 v) { return orv_vector3_detail::With<Op::Set, 0, 1>(v, 0.0f, 0.0f); }
  static constexpr Vec3 ResetXZ(Vec3 v) { return orv_vector3_detail::With<Op::Set, 0, 2>(v, 0.0f, 0.0f); }
  static constexpr Vec3 ResetYZ(Vec3 v) { return orv_vector3_detail::With<Op::Set, 1, 2>(v, 0.0f, 0.0f); }
  // ---- ResetNew: the same as Reset ----
  static constexpr Vec3 ResetNewX(Vec3 v) { return ResetX(v); }
  static constexpr Vec3 ResetNewY(Vec3 v) { return ResetY(v); }
  static constexpr Vec3 ResetNewZ(Vec3 v) { return ResetZ(v); }
  static constexpr Vec3 ResetNewXY(Vec3 v) { return ResetXY(v); }
  static constexpr Vec3 ResetNewXZ(Vec3 v) { return ResetXZ(v); }
  static constexpr Vec3 ResetNewYZ(Vec3 v) { return ResetYZ(v); }
  // ---- 2D vectors of two components, in the order named ----
  static constexpr Vec2 ToVector2XY(Vec3 v) { return Vec2(v.x, v.y); }
  // z ends up in the result's y. That is the layout the Vec2 overload of SetXZ reads, so SetXZ(v,
  // XZ(v)) gives back v.
  static constexpr Vec2 ToVector2XZ(Vec3 v) { return Vec2(v.x, v.z); }
  static constexpr Vec2 ToVector2YZ(Vec3 v) { return Vec2(v.y, v.z); }
  // The short names forward to the ToVector2 methods, so the component order is decided in one
  // place.
  static constexpr Vec2 XY(Vec3 v) { return ToVector2XY(v); }
  static constexpr Vec2 XZ(Vec3 v) { return ToVector2XZ(v); }
  static constexpr Vec2 YZ(Vec3 v) { return ToVector2YZ(v); }
  // ---- 4D vectors (x, y, z, w), named components replaced; w is 0 when not given ----
  static constexpr Vec4 ToVector4(Vec3 v) { return Vec4(v, 0.0f); }
  static constexpr Vec4 ToVector4(Vec3 v, float w) { return Vec4(v, w); }
  static constexpr Vec4 ToVector4X(Vec3 v, float x) { return orv_vector3_detail::Four<0>(v, x, 0.0f); }
  // The last float is w, not a second component: on (1, 2, 3), ToVector4X with 7 and 8 gives (7,
  // 2, 3, 8), while ToVector4XY with the same floats gives (7, 8, 3, 0).
  static constexpr Vec4 ToVector4X(Vec3 v, float x, float w) { return orv_vector3_detail::Four<0>(v, x, w); }
  static constexpr Vec4 ToVector4Y(Vec3 v, float y) { return orv_vector3_detail::Four<1>(v, y, 0.0f); }
  static constexpr Vec4 ToVector4Y(Vec3 v, float y, float w) { return orv_vector3_detail::Four<1>(v, y, w); }
  static constexpr Vec4 ToVector4Z(Vec3 v, float z) { return orv_vector3_detail::Four<2>(v, z, 0.0f); }
  static constexpr Vec4 ToVector4Z(Vec3 v, float z, float w) { return orv_vector3_detail::Four<2>(v, z, w); }
  static constexpr Vec4 ToVector4XY(Vec3 v, float x, float y) { return orv_vector3_detail::Four<0, 1>(v, x, y, 0.0f); }
  static constexpr Vec4 ToVector4XY(Vec3 v, float x, float y, float w) {
    return orv_vector3_detail::Four<0, 1>(v, x, y, w);
  }
  // The explicit 0.0f selects the overload with three floats, whose last one is w.
  static constexpr Vec4 ToVector4XY(Vec3 v, Vec2 xy) { return ToVector4XY(v, xy.x, xy.y, 0.0f); }
  static constexpr Vec4 ToVector4XY(Vec3 v, Vec2 xy, float w) { return ToVector4XY(v, xy.x, xy.y, w); }
  static constexpr Vec4 ToVector4XZ(Vec3 v, float x, float z) { return orv_vector3_detail::Four<0, 2>(v, x, z, 0.0f); }
  static constexpr Vec4 ToVector4XZ(Vec3 v, float x, float z, float w) {
    return orv_vector3_detail::Four<0, 2>(v, x, z, w);
  }
  // Vec2's y replaces z: (1, 2, 3) with (8, 9) gives (8, 2, 9, 0).
  static constexpr Vec4 ToVector4XZ(Vec3 v, Vec2 xz) { return ToVector4XZ(v, xz.x, xz.y, 0.0f); }
  static constexpr Vec4 ToVector4XZ(Vec3 v, Vec2 xz, float w) { return ToVector4XZ(v, xz.x, xz.y, w); }
  static constexpr Vec4 ToVector4YZ(Vec3 v, float y, float z) { return orv_vector3_detail::Four<1, 2>(v, y, z, 0.0f); }
  static constexpr Vec4 ToVector4YZ(Vec3 v, float y, float z, float w) {
    return orv_vector3_detail::Four<1, 2>(v, y, z, w);
  }
  static constexpr Vec4 ToVector4YZ(Vec3 v, Vec2 yz) { return ToVector4YZ(v, yz.x, yz.y, 0.0f); }
  // The Vec2 fills y and z, and w stays a separate argument: (1, 2, 3) with (8, 9) and w = 1 gives
  // (1, 8, 9, 1).
  static constexpr Vec4 ToVector4YZ(Vec3 v, Vec2 yz, float w) { return ToVector4YZ(v, yz.x, yz.y, w); }
};
