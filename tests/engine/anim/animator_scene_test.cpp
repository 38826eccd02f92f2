// An animator written in a scene file: a character's die animation that shrinks
// and hides its body and calls an operation at its end, and a stage animator
// moved on by a trigger.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/json_scene_source.h"
#include "engine/data/resources.h"
#include "tests/engine/anim/anim_fixture.h"

using namespace engine;

namespace anim_test {
namespace {

// Holds a scene loaded from the fixture files, with its animators already in their default states
// when a test body starts.
class AnimatorSceneTest : public AnimFixture {
 protected:
  // The order matters: index 0 refers to the build list, and the scene source needs the asset
  // directory to read from, so all three are set before the load is asked for.
  void SetUp() override {
    Resources::Of(app).SetAssetDir(std::filesystem::path(PINBALL_TEST_FIXTURES) / "anim");
    app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
    app.Scenes().SetBuild({{"scenes/Anim.json", "Anim"}});
    auto op = app.Scenes().LoadScene(0);
    app.Frame(0.125);  // the scene loads at the end of this frame
    ASSERT_FALSE(op->failed) << op->error;
    app.Frame(0.125);  // the animators enter their default states
    chibi = app.FindObject("Chibi");
    stage = app.FindObject("Stage");
    // The tests use both pointers without checking them, so a missing object has to stop here.
    ASSERT_TRUE(chibi && stage);
  }
  // Dereferences the result of Find, so the named child must exist.
  static Transform& Child(SceneObject& o, const char* name) { return *o.GetTransform().Find(name); }

  SceneObject* chibi = nullptr;
  SceneObject* stage = nullptr;
};

TEST_F(AnimatorSceneTest, DieShrinksHidesAndCallsTheOperationAtItsEnd) {
  auto& animator = *chibi->GetComponent<Animator>();
  auto& note = *chibi->GetComponent<DeathNote>();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetTrigger(Animator::StringToHash("Die"));
  app.Frame(0.125);  // enters Die
  EXPECT_EQ(animator.CurrentStateName(), "Die");
  app.Frame(0.25);  // half way, eased in and out
  // An in-out ease is symmetric, so half the time gives half the scale, 0.5, just as a linear one
  // would. The body is still shown and the operation not yet called.
  EXPECT_NEAR(Child(*chibi, "Body").LocalScale().x, 0.5f, 1e-5f);
  EXPECT_TRUE(Child(*chibi, "Body").Owner().ActiveSelf());
  EXPECT_EQ(note.died, 0);
  app.Frame(0.25);
  EXPECT_FALSE(Child(*chibi, "Body").Owner().ActiveSelf());
  EXPECT_EQ(note.died, 1);
  // Another 2.5 s, long enough to expose a clip that starts over or an event that fires again.
  app.RunFrames(10, 0.25);
  EXPECT_EQ(note.died, 1);
  // A misspelt path, operation or parameter would only warn, so silence shows that every name in
  // the file was resolved.
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning), 0u);
}

TEST_F(AnimatorSceneTest, NextStageMovesTheTable) {
  auto& animator = *stage->GetComponent<Animator>();
  // A full second without the trigger must leave the animator in its first stage.
  app.RunFrames(4, 0.25);
  EXPECT_EQ(animator.CurrentStateName(), "Stage1");
  animator.SetTrigger("NextStage");
  app.Frame(0.125);  // enters Stage2
  app.RunFrames(2, 0.25);
  // Half of the way to -10 after 0.5 s in Stage2. The later check comes after 1.5 s, when the
  // final pose is held.
  EXPECT_NEAR(Child(*stage, "Table").LocalPosition().y, -5.0f, 1e-5f);
  app.RunFrames(4, 0.25);
  EXPECT_NEAR(Child(*stage, "Table").LocalPosition().y, -10.0f, 1e-5f);
}

TEST_F(AnimatorSceneTest, ACopyAnimatesItsOwnTree) {
  // Only the copy gets the trigger. Had its tracks or events stayed bound to the source's tree,
  // the source's body would vanish and its count would rise.
  SceneObject& copy = app.Instantiate(*chibi);
  copy.GetComponent<Animator>()->SetTrigger("Die");
  app.RunFrames(4, 0.25);
  EXPECT_EQ(copy.GetComponent<DeathNote>()->died, 1);
  EXPECT_FALSE(Child(copy, "Body").Owner().ActiveSelf());
  EXPECT_EQ(chibi->GetComponent<DeathNote>()->died, 0);
  EXPECT_TRUE(Child(*chibi, "Body").Owner().ActiveSelf());
}

// Kept apart from AnimatorSceneTest, whose SetUp demands a load that succeeds.
class BrokenAnimatorTest : public AnimFixture {};

TEST_F(BrokenAnimatorTest, MisspeltKeysAndModesFailTheLoadWithTheirPlace) {
  Resources::Of(app).SetAssetDir(std::filesystem::path(PINBALL_TEST_FIXTURES) / "anim");
  app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
  app.Scenes().SetBuild({{"scenes/Broken.json", "Broken"}});
  auto op = app.Scenes().LoadScene(0);
  app.Frame(0.125);
  ASSERT_TRUE(op->failed);
  // Both mistakes are looked for in the same error text, so one failed load has to report them
  // together.
  EXPECT_NE(op->error.find("unknown key 'vale' in an animation key"), std::string::npos) << op->error;
  EXPECT_NE(op->error.find("did you mean 'Trigger'?"), std::string::npos) << op->error;
  // A failed load must not leave a half-built scene behind.
  EXPECT_EQ(app.Scenes().FindScene("Broken"), nullptr);
}

}  // namespace
}  // namespace anim_test
