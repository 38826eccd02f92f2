// References between objects and components, template copies, data assets and
// designer-wired events.

#include <gtest/gtest.h>

#include "tests/engine/data/test_types.h"

using namespace data_test;
using testing_support::kFrame;

namespace {

class ReferencesTest : public DataTest {
 protected:
  void SetUp() override { LoadOnly({"scenes/Level1.json"}); }

  // The root objects made from the Ball template in scene-file order.
  std::vector<SceneObject*> Balls() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : app.Scenes().FindScene("Level1")->RootObjects())
      if (o->GetComponent<Spawner>()) out.push_back(o);
    return out;
  }
};

TEST_F(ReferencesTest, ReferencesResolveToObjectsAndComponentsForwardAndBack) {
  const Everything& e = Only<Everything>("Hero");
  SceneObject* sidekick = app.FindObject("Sidekick");
  ASSERT_NE(sidekick, nullptr);
  EXPECT_EQ(e.other.Get(), sidekick);                                                 // forward
  EXPECT_EQ(e.target.Get(), sidekick->GetComponent<Target>());                        // first component of the class
  EXPECT_EQ(e.scorer.Get(), sidekick->GetComponent<BonusScorer>());                   // named, of a derived class
  EXPECT_EQ(sidekick->GetComponent<Target>()->follow.Get(), app.FindObject("Hero"));  // backward
}

TEST_F(ReferencesTest, TemplateCopiesTakeOverridesAndPointIntoThemselves) {
  std::vector<SceneObject*> balls = Balls();
  ASSERT_EQ(balls.size(), 2u);
  SceneObject& ball1 = *balls[0];
  SceneObject& ball2 = *balls[1];

  EXPECT_EQ(ball1.Name(), "Ball");  // the template root's name unless the file names it
  EXPECT_EQ(ball1.Tag(), "Ball");
  EXPECT_EQ(ball1.GetTransform().LocalPosition(), Vec3(0, 4, 0));
  const Target& t1 = *ball1.GetComponent<Target>();
  EXPECT_FLOAT_EQ(t1.speed, 50.0f);
  EXPECT_FLOAT_EQ(t1.speedAtAwake, 50.0f);
  Transform* trail1 = ball1.GetTransform().Find("Trail");
  ASSERT_NE(trail1, nullptr);
  EXPECT_EQ(t1.follow.Get(), &trail1->Owner());
  EXPECT_FLOAT_EQ(trail1->Owner().GetComponent<BonusScorer>()->multiplier, 3.0f);
  EXPECT_EQ(trail1->Owner().GetComponent<BonusScorer>()->points, 1);

  EXPECT_EQ(ball2.Name(), "SecondBall");
  EXPECT_FALSE(ball2.ActiveSelf());
  const Target& t2 = *ball2.GetComponent<Target>();
  EXPECT_FLOAT_EQ(t2.speed, 5.0f);
  EXPECT_FLOAT_EQ(t2.speedAtAwake, -1.0f);  // inactive: no creation step yet
  EXPECT_EQ(t2.follow.Get(), &ball2.GetTransform().Find("Trail")->Owner());
  // A component the scene file adds to a copy, and a reference to it.
  ASSERT_NE(ball2.GetComponent<Scorer>(), nullptr);
  EXPECT_EQ(ball2.GetComponent<Scorer>()->points, 2);
  EXPECT_EQ(Only<Everything>("Hero").extra.Get(), ball2.GetComponent<Scorer>());

  // A template inside a template, with its own override and a reference to the inner copy.
  SceneObject* bumper = app.FindObject("Bumper");
  ASSERT_NE(bumper, nullptr);
  Transform* inner = bumper->GetTransform().Find("InnerBall");
  Transform* light = bumper->GetTransform().Find("Light");
  ASSERT_TRUE(inner && light);
  EXPECT_FLOAT_EQ(inner->Owner().GetComponent<Target>()->speed, 7.0f);
  EXPECT_EQ(light->Owner().GetComponent<Target>()->follow.Get(), &inner->Owner());
  EXPECT_EQ(inner->Owner().GetComponent<Target>()->follow.Get(), &inner->Find("Trail")->Owner());
}

TEST_F(ReferencesTest, TemplatesStayOutsideTheScenesAndNeverGoLive) {
  const SceneObject& ball = Resources::Of(app).Template("templates/Ball.json");
  EXPECT_FALSE(ball.IsLive());
  EXPECT_FLOAT_EQ(ball.GetComponent<Target>()->speedAtAwake, -1.0f);
  for (const auto& scene : app.Scenes().AllScenes()) EXPECT_NE(scene.get(), ball.GetScene());
  // The scene's Target components: Sidekick, Ball (active copy), Bumper's InnerBall and Light.
  EXPECT_EQ(app.FindObjectsOfType<Target>().size(), 4u);
  // The scene's copies were made from the one cached template.
  EXPECT_EQ(Balls()[0]->GetComponent<Spawner>()->prefab.Get(), &ball);
}

TEST_F(ReferencesTest, CopyOfATemplateMadeAtRunTimePointsIntoTheCopy) {
  Spawner& spawner = *Balls()[0]->GetComponent<Spawner>();
  spawner.Spawn();
  SceneObject* copy = spawner.spawned.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsLive());
  const Target& t = *copy->GetComponent<Target>();
  EXPECT_FLOAT_EQ(t.speedAtAwake, 5.0f);  // the creation step ran inside the copy call
  EXPECT_EQ(t.follow.Get(), &copy->GetTransform().Find("Trail")->Owner());
  EXPECT_EQ(copy->GetTransform().Position(), Vec3(0, -1, 0));
  // A reference to something outside the copied tree (the template itself) stays.
  EXPECT_EQ(copy->GetComponent<Spawner>()->prefab.Get(), spawner.prefab.Get());
}

TEST_F(ReferencesTest, CopyOfALiveObjectKeepsOutsideReferencesAndMovesInsideOnes) {
  SceneObject& hero = *app.FindObject("Hero");
  SceneObject& copy = app.Instantiate(hero);
  const Everything& e = *copy.GetComponent<Everything>();
  EXPECT_EQ(e.other.Get(), app.FindObject("Sidekick"));  // outside the tree: unchanged
  EXPECT_EQ(e.config.Get(), hero.GetComponent<Everything>()->config.Get());
  EXPECT_EQ(e.label, "hello");
  ASSERT_EQ(e.onScore.HandlerCount(), 3u);
  EXPECT_EQ(e.onScore.Handlers()[0].component.Get(), app.FindObject("Sidekick")->GetComponent<Target>());

  // Events wired inside a tree follow the copy.
  Scene& scene = app.Scenes().CreateScene("Code");
  SceneObject& root = scene.CreateObject("Root");
  Everything& source = root.AddComponent<Everything>();
  SceneObject& child = scene.CreateObject("Child", &root.GetTransform());
  Target& childTarget = child.AddComponent<Target>();
  ASSERT_TRUE(source.onHit.AddHandler(childTarget, "Stop"));
  source.onHit.AddListener([] {});
  SceneObject& rootCopy = app.Instantiate(root);
  Everything& copied = *rootCopy.GetComponent<Everything>();
  copied.onHit.Invoke();
  EXPECT_EQ(rootCopy.GetTransform().Child(0)->Owner().GetComponent<Target>()->stops, 1);
  EXPECT_EQ(childTarget.stops, 0);
}

TEST_F(ReferencesTest, EventsCallOperationsWithTheEventOrAFixedArgument) {
  Everything& e = Only<Everything>("Hero");
  Target& sidekick = Only<Target>("Sidekick");
  std::vector<int> heard;
  e.onScore.AddListener([&](int n) { heard.push_back(n); });

  e.onScore.Invoke(7);
  EXPECT_EQ(sidekick.added, (std::vector<int>{7, 100}));  // event's argument, then the fixed one
  EXPECT_EQ(sidekick.stops, 1);                           // an operation without argument
  EXPECT_EQ(heard, (std::vector<int>{7}));
  e.onHit.Invoke();
  EXPECT_EQ(sidekick.stops, 2);

  // Wiring from code checks the operation and its argument.
  EXPECT_FALSE(e.onHit.AddHandler(sidekick, "Add"));  // needs an int this event does not pass
  EXPECT_FALSE(e.onHit.AddHandler(sidekick, "Explode"));
  EXPECT_TRUE(e.onScore.AddHandler(sidekick, "Add"));

  // A destroyed target is skipped.
  app.FindObject("Sidekick")->Destroy();
  app.Frame(kFrame);
  e.onScore.Invoke(9);
  EXPECT_EQ(heard, (std::vector<int>{7, 9}));
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

TEST_F(ReferencesTest, DataAssetsAreSharedAndMayReferToEachOther) {
  const Everything& e = Only<Everything>("Hero");
  auto& resources = Resources::Of(app);
  TestConfig& main = resources.Load<TestConfig>("resources/configs/a_main.json");
  EXPECT_EQ(e.config.Get(), &main);
  EXPECT_EQ(main.AssetPath(), "resources/configs/a_main.json");
  EXPECT_EQ(main.TypeName(), "TestConfig");
  EXPECT_EQ(main.lives, 5);
  EXPECT_EQ(main.speeds, (std::vector<float>{1.0f, 2.5f}));
  EXPECT_EQ(main.loadedCalls, 1);
  EXPECT_EQ(main.prize.Get(), &resources.Template("templates/Prize.json"));
  ASSERT_TRUE(main.fallback);
  EXPECT_EQ(main.fallback->title, "Extra");
  EXPECT_EQ(main.fallback->fallback.Get(), &main);  // a cycle of references is fine
  EXPECT_EQ(main.fallback->lives, 3);               // not in the file: the class's own value
}

}  // namespace
