// Components on the same object, the nearest of a list, and finding a component at any cost.

#include <gtest/gtest.h>

#include <ranges>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "kit/ext/orv_component_ext.h"
#include "kit/ext/orv_scene_object_ext.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

// Two empty types are enough to tell lookups by type apart: the helper below puts a Marker on each
// object it makes, while Other is absent until a test adds it.
class Marker : public Component {};
class Other : public Component {};

class ComponentExtTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");

  // Returns the component and not the object, because the functions under test take components;
  // the object is reached through Owner().
  Marker& MarkerAt(const char* name, const Vec3& position, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    o.GetTransform().SetPosition(position);
    return o.AddComponent<Marker>();
  }
};

TEST_F(ComponentExtTest, AddGetOrAddAndHasWorkOnTheCarryingObject) {
  Marker& src = MarkerAt("O", Vec3(0.0f));
  EXPECT_FALSE(OrvComponentExt::HasComponent<Other>(src));
  Other& added = OrvComponentExt::GetOrAddComponent<Other>(src);
  EXPECT_EQ(&added.Owner(), &src.Owner());
  EXPECT_TRUE(OrvComponentExt::HasComponent<Other>(src));
  // Comparing addresses proves that the second call returned the existing component and did not
  // add another.
  EXPECT_EQ(&OrvComponentExt::GetOrAddComponent<Other>(src), &added);
  OrvComponentExt::AddComponent<Other>(src);  // always a new one
  // One Other came from GetOrAddComponent and one from AddComponent, which does not look for an
  // existing one.
  EXPECT_EQ(src.Owner().GetComponents<Other>().size(), 2u);
  EXPECT_TRUE(OrvSceneObjectExt::HasComponent<Marker>(src.Owner()));
  EXPECT_EQ(&OrvSceneObjectExt::GetOrAddComponent<Marker>(src.Owner()), &src);
}

TEST_F(ComponentExtTest, GetClosestPassesOverDestroyedAndKeepsTheEarlierOnATie) {
  Marker& gone = MarkerAt("Gone", Vec3(0.0f));  // the nearest, but on its way out
  Marker& a = MarkerAt("A", Vec3(2, 0, 0));
  Marker& b = MarkerAt("B", Vec3(0, 2, 0));
  Marker& far = MarkerAt("Far", Vec3(9, 0, 0));
  // Destroy only asks for the destruction. Until the next frame the object still exists, so the
  // raw pointer to its component may stay in the list below.
  gone.Owner().Destroy();

  const std::vector<Marker*> raw{&gone, nullptr, &a, &b, &far};
  // A and B are both 2 units from the origin, and A wins because it comes first in the list. The
  // null entry is skipped.
  EXPECT_EQ(OrvComponentExt::GetClosest(raw, Vec3(0.0f)), &a);  // destruction asked, not done yet

  // Handles are needed for the check after the frame: they can tell that their component is gone,
  // which a raw pointer cannot.
  const std::vector<Ref<Marker>> refs{Ref<Marker>(&gone), Ref<Marker>(&a), Ref<Marker>(&b)};
  app.Frame(testing_support::kFrame);  // now carried out: the first handle reads empty
  // IsSet stays true for a handle that was once given a component, while its conversion to bool
  // turns false when that component is destroyed.
  ASSERT_TRUE(refs[0].IsSet());
  ASSERT_FALSE(refs[0]);
  EXPECT_EQ(OrvComponentExt::GetClosest(refs, Vec3(0.0f)), &a);
  // B is 1 unit from this point and A about 3.6, so the order in the list does not matter here.
  EXPECT_EQ(OrvComponentExt::GetClosest(refs, Vec3(0, 3, 0)), &b);

  // A component whose own destruction was asked for is passed over too.
  b.Destroy();
  // The query point is B's own position. Far, about 9.2 units away, can win only because B is left
  // out. Here just the component is being destroyed, not its object.
  EXPECT_EQ(OrvComponentExt::GetClosest(std::vector<Marker*>{&b, &far}, Vec3(0, 2, 0)), &far);
  EXPECT_EQ(OrvComponentExt::GetClosest(std::vector<Marker*>{}, Vec3(0.0f)), nullptr);
  EXPECT_EQ(OrvComponentExt::GetClosest(std::vector<Marker*>{nullptr}, Vec3(0.0f)), nullptr);
}

TEST_F(ComponentExtTest, GetSoClosestFindsTheNearestToTheComponent) {
  Marker& src = MarkerAt("Src", Vec3(1, 1, 1));
  Marker& near = MarkerAt("Near", Vec3(1, 2, 1));
  Marker& far = MarkerAt("Far", Vec3(5, 1, 1));
  EXPECT_EQ(OrvComponentExt::GetSoClosest(src, std::vector<Marker*>{}), nullptr);
  // Near is 1 unit from the source and Far is 4, with a null between them and the farther one
  // listed first.
  EXPECT_EQ(OrvComponentExt::GetSoClosest(src, std::vector<Marker*>{&far, nullptr, &near}), &near);
  // The source itself counts (distance 0).
  EXPECT_EQ(OrvComponentExt::GetSoClosest(src, std::vector<Component*>{&far, &src, &near}), &src);
  // Any range, a lazy one too.
  std::vector<SceneObject*> objects{&far.Owner(), &near.Owner()};
  // The view computes each pointer while it is being iterated, so GetSoClosest has to work without
  // a stored container.
  auto markers = objects | std::views::transform([](SceneObject* o) { return o->GetComponent<Marker>(); });
  EXPECT_EQ(OrvComponentExt::GetSoClosest(src, markers), &near);
}

// Each step adds a Marker at a place that takes precedence over the previous find, so the answer
// has to change every time: first an ancestor, then a child, then a deeper descendant that is
// visited earlier, and finally the object itself.
TEST_F(ComponentExtTest, GetComponentAtAnyCostSearchesDownThenUpThenAdds) {
  // top -> mid -> {left -> leftLeaf, right}
  SceneObject& top = scene.CreateObject("Top");
  SceneObject& mid = scene.CreateObject("Mid", &top.GetTransform());
  SceneObject& left = scene.CreateObject("Left", &mid.GetTransform());
  SceneObject& leftLeaf = scene.CreateObject("LeftLeaf", &left.GetTransform());
  SceneObject& right = scene.CreateObject("Right", &mid.GetTransform());

  Marker& onTop = top.AddComponent<Marker>();
  EXPECT_EQ(&OrvSceneObjectExt::GetComponentAtAnyCost<Marker>(mid), &onTop);  // up, nothing below

  Marker& onRight = right.AddComponent<Marker>();
  EXPECT_EQ(&OrvSceneObjectExt::GetComponentAtAnyCost<Marker>(mid), &onRight);  // below before above

  Marker& onLeftLeaf = leftLeaf.AddComponent<Marker>();
  leftLeaf.SetActive(false);                                                       // inactive objects are searched too
  // LeftLeaf lies two levels below Mid and Right only one. A search level by level would still
  // return the one on Right.
  EXPECT_EQ(&OrvSceneObjectExt::GetComponentAtAnyCost<Marker>(mid), &onLeftLeaf);  // depth-first

  Marker& onMid = mid.AddComponent<Marker>();
  EXPECT_EQ(&OrvSceneObjectExt::GetComponentAtAnyCost<Marker>(mid), &onMid);  // the object first

  // No object in the tree carries an Other, so one is added to the object that was asked, and the
  // second call finds it there.
  Other& added = OrvSceneObjectExt::GetComponentAtAnyCost<Other>(left);
  EXPECT_EQ(&added.Owner(), &left);
  EXPECT_EQ(&OrvSceneObjectExt::GetComponentAtAnyCost<Other>(left), &added);
}

}  // namespace
