// Layers and layer masks of scene objects, and GetOrAddComponent.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

// Counts creations, so a test can tell a component made once from one made again.
class Counter : public Component {
 public:
  int awakes = 0;
  void Awake() override { ++awakes; }
};

class SceneObjectTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");
};

TEST_F(SceneObjectTest, LayerIsZeroUntilSetAndRefusesNumbersOutsideTheThirtyTwo) {
  SceneObject& o = scene.CreateObject("O");
  EXPECT_EQ(o.Layer(), 0);
  o.SetLayer(31);
  EXPECT_EQ(o.Layer(), 31);
  for (int bad : {32, -1, 1000}) {
    // Names the offending number in any failure below, since all three share the same checks.
    SCOPED_TRACE(bad);
    try {
      o.SetLayer(bad);
      // Reached only if nothing was thrown. It does not end the test, so the remaining numbers are
      // still tried.
      ADD_FAILURE() << "layer accepted";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("'O' is not from 0 to 31"), std::string::npos) << e.what();
    }
    EXPECT_EQ(o.Layer(), 31);  // kept
  }
}

TEST_F(SceneObjectTest, InstantiateCopiesTheLayerOfEveryObjectOfTheTree) {
  SceneObject& original = scene.CreateObject("Orig");
  original.SetLayer(4);
  // A different layer from the parent's, so a copy that handed the root's layer down to its
  // children would show.
  scene.CreateObject("Child", &original.GetTransform()).SetLayer(9);
  SceneObject& copy = app.Instantiate(original, Vec3(0.0f), kIdentityRotation);
  EXPECT_EQ(copy.Layer(), 4);
  ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
  EXPECT_EQ(copy.GetTransform().Child(0)->Owner().Layer(), 9);
}

TEST_F(SceneObjectTest, LayerMaskHasExactlyItsLayers) {
  const LayerMask m = LayerMask::Of({0, 5, 31});
  // Layer n is bit n: 0x1 for 0, 0x20 for 5 and 0x80000000 for 31.
  EXPECT_EQ(m.value, 0x80000021u);
  EXPECT_TRUE(m.Has(0));
  EXPECT_TRUE(m.Has(31));
  EXPECT_FALSE(m.Has(1));
  EXPECT_FALSE(m.Has(32));  // no such layer
  EXPECT_FALSE(m.Has(-1));
  // Asking about a layer out of range is merely false, but adding one throws.
  EXPECT_THROW(LayerMask().Add(32), std::out_of_range);
  // Remove works on a temporary copy, because `m` is const.
  EXPECT_FALSE(LayerMask(m).Remove(5).Has(5));
  EXPECT_TRUE(LayerMask::Everything().Has(17));
  EXPECT_FALSE(LayerMask::Nothing().Has(0));
}

TEST_F(SceneObjectTest, GetOrAddComponentAddsOnlyWhenThereIsNone) {
  SceneObject& o = scene.CreateObject("O");
  Counter& added = o.GetOrAddComponent<Counter>();
  EXPECT_EQ(added.awakes, 1);  // a new component on a live object is created at once
  // Comparing addresses shows that the second call returned the existing component and not an
  // equal new one.
  EXPECT_EQ(&o.GetOrAddComponent<Counter>(), &added);
  EXPECT_EQ(o.GetComponents<Counter>().size(), 1u);
}

}  // namespace

TEST_F(SceneObjectTest, AnObjectMarkedPersistentInAQuietFrameMovesAtItsEnd) {
  SceneObject& parent = scene.CreateObject("Parent");
  SceneObject& child = scene.CreateObject("Child", &parent.GetTransform());
  app.RunFrames(3);  // nothing changes in these frames
  // Only the child is marked, yet its parent is expected to move as well, which leaves the old
  // scene empty. With no other change pending, the mark alone has to make the end of the frame
  // act.
  child.MarkPersistent();
  app.Frame(testing_support::kFrame);
  EXPECT_EQ(parent.GetScene(), &app.Scenes().PersistentScene());
  EXPECT_EQ(child.GetScene(), &app.Scenes().PersistentScene());
  EXPECT_TRUE(scene.Objects().empty());
}
