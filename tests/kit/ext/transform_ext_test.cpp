// World-position edits, resets, LookAtY and walks through parents and children.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "kit/ext/orv_transform_ext.h"
#include "tests/support/test_app.h"

using namespace engine;
using T = OrvTransformExt;

namespace {

// Gives each test its own application and scene, so objects and logged errors do not carry over
// from one test to another.
class TransformExtTest : public ::testing::Test {
 protected:
  // Must stay declared before scene, because members are initialised in declaration order and
  // scene is obtained from app.
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");

  // A child at world (1, 2, 3) under a parent that is moved, turned and scaled, so that world
  // and local positions differ.
  Transform& Child() {
    // Builds a new parent and child on every call, so a caller that loops gets an unedited pair
    // each time.
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition(Vec3(10, -4, 2));
    parent.GetTransform().SetRotation(Euler(0, 90, 30));
    parent.GetTransform().SetLocalScale(Vec3(2, 3, 4));
    SceneObject& child = scene.CreateObject("Child", &parent.GetTransform());
    // Set after the parent has its pose, because this is a world position: moving, turning or
    // scaling the parent afterwards would carry the child away from (1, 2, 3).
    child.GetTransform().SetPosition(Vec3(1, 2, 3));
    return child.GetTransform();
  }
};

// Compares with a tolerance, because a world position under a turned and scaled parent goes
// through float arithmetic and may not come back bit for bit.
void ExpectNear(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Expected values start from the child's (1, 2, 3). DecreasePositionXZ with 1 and 2 gives (1 - 1,
// 2, 3 - 2) = (0, 2, 1), and the chained case sets y to 0 before adding 1 to x, giving (2, 0, 3).
TEST_F(TransformExtTest, PositionFamiliesChangeTheNamedWorldComponents) {
  struct Case {
    const char* name;
    // The lambdas spell out their return type, because without it they would return a copy and the
    // identity check below could not work.
    std::function<Transform&(Transform&)> op;
    Vec3 want;
  };
  const std::vector<Case> cases{
      {"SetPositionX", [](Transform& t) -> Transform& { return T::SetPositionX(t, 7); }, {7, 2, 3}},
      {"SetPositionZ", [](Transform& t) -> Transform& { return T::SetPositionZ(t, -1); }, {1, 2, -1}},
      {"SetPositionXY floats", [](Transform& t) -> Transform& { return T::SetPositionXY(t, 7, 8); }, {7, 8, 3}},
      {"SetPositionXZ Vec2", [](Transform& t) -> Transform& { return T::SetPositionXZ(t, Vec2(7, 8)); }, {7, 2, 8}},
      {"SetPositionYZ Vec2", [](Transform& t) -> Transform& { return T::SetPositionYZ(t, Vec2(7, 8)); }, {1, 7, 8}},
      {"IncreasePositionY", [](Transform& t) -> Transform& { return T::IncreasePositionY(t, 5); }, {1, 7, 3}},
      {"IncreasePositionXZ floats",
       [](Transform& t) -> Transform& { return T::IncreasePositionXZ(t, 1, 2); },
       {2, 2, 5}},
      {"IncreasePositionYZ Vec2",
       [](Transform& t) -> Transform& { return T::IncreasePositionYZ(t, Vec2(1, 2)); },
       {1, 3, 5}},
      {"DecreasePositionZ", [](Transform& t) -> Transform& { return T::DecreasePositionZ(t, 5); }, {1, 2, -2}},
      {"DecreasePositionXY Vec2",
       [](Transform& t) -> Transform& { return T::DecreasePositionXY(t, Vec2(1, 2)); },
       {0, 0, 3}},
      {"DecreasePositionXZ floats",
       [](Transform& t) -> Transform& { return T::DecreasePositionXZ(t, 1, 2); },
       {0, 2, 1}},
      {"chained", [](Transform& t) -> Transform& { return T::IncreasePositionX(T::SetPositionY(t, 0), 1); }, {2, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Child();
    // Comparing addresses shows that the operation returns the transform it was given, which is
    // what makes chaining possible.
    EXPECT_EQ(&c.op(t), &t);
    ExpectNear(t.Position(), c.want);
  }
}

TEST_F(TransformExtTest, APositionThatIsNotANumberIsRefused) {
  Transform& t = Child();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  T::SetPositionX(t, nan);
  // Infinity is refused like NaN, and the whole edit is dropped, not just the bad component.
  T::IncreasePositionYZ(t, Vec2(std::numeric_limits<float>::infinity(), 0));
  ExpectNear(t.Position(), Vec3(1, 2, 3));
  // One error is expected for each of the two refused calls.
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 2u);
}

// The order of steps matters: each reset starts from a state in which the world and the local
// result differ, so a reset in the wrong space would show.
TEST_F(TransformExtTest, ResetsWorkInWorldOrLocalSpaceAsNamed) {
  Transform& t = Child();
  const Transform& parent = *t.Parent();
  t.SetLocalRotation(Euler(10, 20, 30));
  t.SetLocalScale(Vec3(5.0f));

  EXPECT_EQ(&T::ResetRotation(t), &t);
  EXPECT_TRUE(ApproximatelyEqual(t.Rotation(), kIdentityRotation));
  // The world rotation is now identity under a turned parent, so the local rotation is not.
  // Clearing it makes the child take the parent's rotation.
  T::ResetLocalRotation(t);
  EXPECT_TRUE(ApproximatelyEqual(t.Rotation(), parent.Rotation()));
  T::ResetPosition(t);
  ExpectNear(t.Position(), Vec3(0.0f));
  // The child sits at the world origin while its parent is at (10, -4, 2), so a zero local
  // position moves it onto the parent.
  T::ResetLocalPosition(t);
  ExpectNear(t.Position(), parent.Position());
  T::ResetLocalScale(t);
  EXPECT_EQ(t.LocalScale(), Vec3(1.0f));
}

TEST_F(TransformExtTest, ResetTransformPutsAChildOnTheWorldOriginTurnedAndSizedLikeItsParent) {
  Transform& t = Child();
  t.SetLocalRotation(Euler(45, 0, 0));
  t.SetLocalScale(Vec3(3.0f));
  // Mixes spaces: the position is reset in the world, rotation and scale locally. A purely local
  // reset would put the child on its parent instead of the origin.
  EXPECT_EQ(&T::ResetTransform(t), &t);
  ExpectNear(t.Position(), Vec3(0.0f));
  EXPECT_TRUE(ApproximatelyEqual(t.Rotation(), t.Parent()->Rotation()));
  EXPECT_EQ(t.LocalScale(), Vec3(1.0f));
  EXPECT_EQ(t.LocalRotation(), kIdentityRotation);
}

TEST_F(TransformExtTest, InvertGivesTheReciprocalLocalScale) {
  Transform& t = scene.CreateObject("O").GetTransform();
  // The three components cover a value above one, a value below one and zero, whose reciprocal is
  // positive infinity and not an error.
  t.SetLocalScale(Vec3(2, 0.5f, 0));
  const Vec3 inv = T::Invert(t);
  EXPECT_FLOAT_EQ(inv.x, 0.5f);
  EXPECT_FLOAT_EQ(inv.y, 2.0f);
  EXPECT_EQ(inv.z, std::numeric_limits<float>::infinity());
}

TEST_F(TransformExtTest, LookAtYTurnsAboutTheVerticalOnly) {
  Transform& t = scene.CreateObject("O").GetTransform();
  t.SetPosition(Vec3(1, 0, 1));
  // Seen from (1, 0, 1) the offset is (3, 7, 0). Dropping the height leaves (3, 0, 0), so forward
  // becomes +x.
  T::LookAtY(t, Vec3(4, 7, 1));  // up and to the right: the height does not tilt it
  ExpectNear(t.Forward(), Vec3(1, 0, 0));
  ExpectNear(t.Up(), Vec3(0, 1, 0));

  const Quat before = t.Rotation();
  T::LookAtY(t, Vec3(1, 9, 1));  // straight above: no horizontal direction, no turn
  // The target is the transform's own position, so the damped form has no direction to turn to
  // either.
  T::LookAtY(t, Vec3(1, 0, 1), 0.5f);
  // Exact equality is intended: with no direction to face, the rotation has to stay as it was.
  EXPECT_EQ(t.Rotation(), before);
}

TEST_F(TransformExtTest, DampedLookAtYTurnsTheFractionOfTheWay) {
  Transform& t = scene.CreateObject("O").GetTransform();  // looks along +z
  T::LookAtY(t, Vec3(5, 0, 0), 0.5f);                     // +x is 90 degrees away
  // Half of the 90 degrees from +z to +x is 45 degrees, which is the direction (1, 0, 1)
  // normalised.
  ExpectNear(t.Forward(), glm::normalize(Vec3(1, 0, 1)));
  // A fraction of zero keeps the 45 degrees reached above, and the NaN call after it must do the
  // same.
  T::LookAtY(t, Vec3(5, 0, 0), 0.0f);
  ExpectNear(t.Forward(), glm::normalize(Vec3(1, 0, 1)));
  T::LookAtY(t, Vec3(5, 0, 0), std::numeric_limits<float>::quiet_NaN());  // no turn, no NaN
  ExpectNear(t.Forward(), glm::normalize(Vec3(1, 0, 1)));
  T::LookAtY(t, Vec3(5, 0, 0), 3.0f);  // clamped to the whole way
  ExpectNear(t.Forward(), Vec3(1, 0, 0));
}

// The search starts at the given transform and climbs towards the root, returning null when no
// scale differs from one.
TEST_F(TransformExtTest, GetParentLocalScaleFindsTheNearestScaledTransform) {
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& mid = scene.CreateObject("Mid", &root.GetTransform());
  SceneObject& leaf = scene.CreateObject("Leaf", &mid.GetTransform());
  EXPECT_EQ(T::GetParentLocalScale(leaf.GetTransform()), nullptr);  // (1, 1, 1) throughout
  root.GetTransform().SetLocalScale(Vec3(3.0f));
  EXPECT_EQ(T::GetParentLocalScale(leaf.GetTransform()), &root.GetTransform());
  // The difference of 1e-7 is within the tolerance, so mid is passed over and root is still the
  // answer.
  mid.GetTransform().SetLocalScale(Vec3(1.0f + 1e-7f, 1, 1));  // the same as (1, 1, 1)
  EXPECT_EQ(T::GetParentLocalScale(leaf.GetTransform()), &root.GetTransform());
  leaf.GetTransform().SetLocalScale(Vec3(2.0f));
  EXPECT_EQ(T::GetParentLocalScale(leaf.GetTransform()), &leaf.GetTransform());  // itself first
}

TEST_F(TransformExtTest, GetChildrenListsTheDirectChildrenInOrder) {
  SceneObject& root = scene.CreateObject("Root");
  EXPECT_TRUE(T::GetChildren(root.GetTransform()).empty());
  SceneObject& a = scene.CreateObject("A", &root.GetTransform());
  SceneObject& b = scene.CreateObject("B", &root.GetTransform());
  // Hangs below A and not below root, so it must not appear in the list.
  scene.CreateObject("Grandchild", &a.GetTransform());
  std::vector<Transform*> seen;
  for (Transform* child : T::GetChildren(root.GetTransform())) seen.push_back(child);
  EXPECT_EQ(seen, (std::vector<Transform*>{&a.GetTransform(), &b.GetTransform()}));
}

}  // namespace
