// The vector families: a few forms of every stem against the values they must give.

#include <gtest/gtest.h>

#include <vector>

#include "kit/ext/orv_vector3_ext.h"

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using V = OrvVector3Ext;

namespace {

// Three different components, so a form that edits or picks the wrong one gives a visibly wrong
// result.
constexpr Vec3 kV{1, 2, 3};

// Usable in constant expressions.
static_assert(V::SetXZ(kV, Vec2(7, 8)) == Vec3(7, 2, 8));
// Evaluated by the compiler, so a form that stops being constexpr breaks the build and not just a
// test.
static_assert(V::ToVector4Y(kV, 9, 1) == Vec4(1, 9, 3, 1));

struct Case3 {
  const char* name;
  Vec3 got, want;
};

// Covers plain and New forms with the same kinds of expectation. Because kV is constant, each form
// has to return its result instead of editing the argument.
TEST(OrvVector3Ext, SetIncreaseDecreaseAndResetChangeOnlyTheNamedComponents) {
  // In the two-component forms the arguments follow the letters of the name: IncreaseXZ with 10
  // and 20 gives (1 + 10, 2, 3 + 20) = (11, 2, 23).
  const std::vector<Case3> cases{
      {"SetX", V::SetX(kV, 9), {9, 2, 3}},
      {"SetNewY", V::SetNewY(kV, 9), {1, 9, 3}},
      {"SetXY floats", V::SetXY(kV, 7, 8), {7, 8, 3}},
      {"SetNewXZ Vec2", V::SetNewXZ(kV, Vec2(7, 8)), {7, 2, 8}},
      {"SetYZ Vec2", V::SetYZ(kV, Vec2(7, 8)), {1, 7, 8}},
      {"IncreaseZ", V::IncreaseZ(kV, 10), {1, 2, 13}},
      {"IncreaseNewXY Vec2", V::IncreaseNewXY(kV, Vec2(10, 20)), {11, 22, 3}},
      {"IncreaseXZ floats", V::IncreaseXZ(kV, 10, 20), {11, 2, 23}},
      {"IncreaseNewYZ floats", V::IncreaseNewYZ(kV, 10, 20), {1, 12, 23}},
      {"DecreaseX", V::DecreaseX(kV, 1), {0, 2, 3}},
      {"DecreaseNewZ", V::DecreaseNewZ(kV, 5), {1, 2, -2}},
      {"DecreaseXZ Vec2", V::DecreaseXZ(kV, Vec2(1, 2)), {0, 2, 1}},
      {"DecreaseNewYZ floats", V::DecreaseNewYZ(kV, 1, 2), {1, 1, 1}},
      {"ResetY", V::ResetY(kV), {1, 0, 3}},
      {"ResetNewZ", V::ResetNewZ(kV), {1, 2, 0}},
      {"ResetXZ", V::ResetXZ(kV), {0, 2, 0}},
      {"ResetNewYZ", V::ResetNewYZ(kV), {1, 0, 0}},
  };
  // Exact comparison is fine, as small whole numbers have no rounding in a float.
  for (const Case3& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Both spellings are checked, since each To form and its short form must agree.
TEST(OrvVector3Ext, TwoComponentVectorsKeepTheOrderNamed) {
  EXPECT_EQ(V::ToVector2XY(kV), Vec2(1, 2));
  EXPECT_EQ(V::ToVector2XZ(kV), Vec2(1, 3));
  EXPECT_EQ(V::ToVector2YZ(kV), Vec2(2, 3));
  EXPECT_EQ(V::XY(kV), Vec2(1, 2));
  EXPECT_EQ(V::XZ(kV), Vec2(1, 3));
  EXPECT_EQ(V::YZ(kV), Vec2(2, 3));
}

TEST(OrvVector3Ext, FourComponentVectorsReplaceTheNamedAndTakeWOrZero) {
  struct Case4 {
    const char* name;
    Vec4 got, want;
  };
  // The optional last argument is w, and leaving it out gives 0: ToVector4XZ with 7, 8 and 5 keeps
  // y and yields (7, 2, 8, 5).
  const std::vector<Case4> cases{
      {"ToVector4", V::ToVector4(kV), {1, 2, 3, 0}},
      {"ToVector4 w", V::ToVector4(kV, 5), {1, 2, 3, 5}},
      {"ToVector4X", V::ToVector4X(kV, 9), {9, 2, 3, 0}},
      {"ToVector4Z w", V::ToVector4Z(kV, 9, 5), {1, 2, 9, 5}},
      {"ToVector4XY floats", V::ToVector4XY(kV, 7, 8), {7, 8, 3, 0}},
      {"ToVector4XZ floats w", V::ToVector4XZ(kV, 7, 8, 5), {7, 2, 8, 5}},
      {"ToVector4YZ Vec2", V::ToVector4YZ(kV, Vec2(7, 8)), {1, 7, 8, 0}},
      {"ToVector4XZ Vec2 w", V::ToVector4XZ(kV, Vec2(7, 8), 5), {7, 2, 8, 5}},
  };
  // The name is printed on failure, because the values alone would not tell which form was wrong.
  for (const Case4& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

}  // namespace
