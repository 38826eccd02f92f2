/*
 * Runs scenes built in code through an application to check how singletons are found, made, kept
 * and refused. Instance() prefers one placed in a scene, otherwise makes one, and during shutdown
 * gives null with a warning. A global singleton outlives its scene, while a scene singleton goes
 * with it. The last tests cover the positional dependency list and the message bus, which share
 * the fixture but need no placed object.
 */
#include <gtest/gtest.h>

#include "core/bus/orv_message_bus.h"
#include "core/services/orv_global_singleton_base.h"
#include "core/services/orv_scene_singleton_base.h"
#include "engine/core/application.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

class IScoreService : public virtual IOrvInitializable, public virtual IOrvNamable {
 public:
  virtual int Score() const = 0;
};

// The first template argument is the type Instance() hands out, so callers hold an IScoreService
// pointer. Virtual inheritance keeps one shared interface part when several bases lead to it.
class ScoreService : public OrvGlobalSingletonBase<IScoreService, ScoreService>, public virtual IScoreService {
 public:
  int Score() const override { return 42; }
};

// Names itself, so the object made for it takes that name.
class NamedService : public OrvGlobalSingletonBase<NamedService> {
 public:
  NamedService() { SetName("Named Service Holder"); }
};

class StageDirector : public OrvSceneSingletonBase<StageDirector> {};

class SingletonTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  engine::CodeSceneSource& source = testing_support::UseCodeBuild(app, {"First", "Second", "Third"});

  // LoadScene only asks for the scene; the frame after it carries the load out, so callers can
  // look for objects at once.
  void Load(int index) {
    app.Scenes().LoadScene(index);
    app.Frame(kFrame);
  }
  // Counts over all scenes, so an object that has outlived the scene it came from is still found.
  size_t ObjectsNamed(const std::string& name) {
    size_t n = 0;
    for (const auto& s : app.Scenes().AllScenes())
      for (const auto& o : s->Objects()) n += o->Name() == name ? 1 : 0;
    return n;
  }
};

TEST_F(SingletonTest, PlacedInstanceIsReturnedAsItIs) {
  source.Add("scenes/First.json", [](Scene& s) { s.CreateObject("Placed").AddComponent<ScoreService>(); });
  Load(0);
  IScoreService* instance = ScoreService::Instance();
  ASSERT_NE(instance, nullptr);
  auto* placed = app.FindObject("Placed")->GetComponent<ScoreService>();
  // Compared as interface pointers, because a virtual base may sit at another address than the
  // ScoreService itself.
  EXPECT_EQ(instance, static_cast<IScoreService*>(placed));
  // A found instance is handed out without being initialised; only one made on demand is, as the
  // next test shows.
  EXPECT_FALSE(instance->IsInitialized());
  // An object made on demand would carry the class name, so zero shows that none was made beside
  // the placed one.
  EXPECT_EQ(ObjectsNamed("ScoreService"), 0u);
  Load(1);  // placed in the first scene, it persists
  EXPECT_EQ(ScoreService::Instance(), instance);
  EXPECT_TRUE(app.FindObject("Placed"));
}

TEST_F(SingletonTest, MissingInstanceIsMadeOnceAndPersists) {
  Load(0);
  IScoreService* instance = ScoreService::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->IsInitialized());
  EXPECT_EQ(instance->Score(), 42);
  EXPECT_EQ(ObjectsNamed("ScoreService"), 1u);
  Load(1);
  EXPECT_EQ(ScoreService::Instance(), instance);
  // Still one: asking again after a scene change neither lost the object nor made a second.
  EXPECT_EQ(ObjectsNamed("ScoreService"), 1u);
  EXPECT_NE(NamedService::Instance(), nullptr);
  EXPECT_EQ(ObjectsNamed("Named Service Holder"), 1u);
}

TEST_F(SingletonTest, CopyInALaterSceneDestroysItself) {
  // The first scene has no ScoreService, so the instance is made there and is already known when
  // this copy arrives.
  source.Add("scenes/Second.json", [](Scene& s) { s.CreateObject("Copy").AddComponent<ScoreService>(); });
  Load(0);
  IScoreService* instance = ScoreService::Instance();
  Load(1);
  EXPECT_EQ(app.FindObject("Copy"), nullptr);
  EXPECT_EQ(ScoreService::Instance(), instance);
}

TEST_F(SingletonTest, AccessDuringQuitToANeverMadeSingletonWarnsOnceAndGivesNull) {
  Load(0);
  // Quitting comes before the first access, so there is no instance to return and a new one must
  // not be made this late.
  app.Quit();
  const std::string warning = "[ScoreService] Instance is already destroyed. Returning null.";
  EXPECT_EQ(ScoreService::Instance(), nullptr);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning, warning), 1u);
  EXPECT_EQ(ScoreService::Instance(), nullptr);
  // Still one after the second access: the warning is given once, not per call.
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning, warning), 1u);
}

TEST_F(SingletonTest, QuitHookOfTheInstanceMarksShuttingDown) {
  source.Add("scenes/First.json", [](Scene& s) { s.CreateObject("Scene Director").AddComponent<StageDirector>(); });
  Load(0);
  ASSERT_NE(StageDirector::Instance(), nullptr);
  Load(1);  // the director went with its scene, and that marked its class as shutting down
  EXPECT_EQ(StageDirector::Instance(), nullptr);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning, "[StageDirector] Instance is already destroyed. Returning null."),
            1u);
  source.Add("scenes/Third.json", [](Scene& s) { s.CreateObject("Other Director").AddComponent<StageDirector>(); });
  Load(2);  // a scene that holds one is searched again
  ASSERT_NE(StageDirector::Instance(), nullptr);
  // Checks the owner as well, so a pointer left over from the first scene's director would not
  // pass.
  EXPECT_EQ(&StageDirector::Instance()->Owner(), app.FindObject("Other Director"));
}

TEST_F(SingletonTest, ConstructDependenciesAreCheckedByPosition) {
  Load(0);
  IScoreService* score = ScoreService::Instance();
  // The cast gives the null a type, so position 1 holds a missing IScoreService and not an untyped
  // null.
  OrvObjects deps = OrvDependencies(score, static_cast<IScoreService*>(nullptr));
  EXPECT_EQ(OrvDependencyAt<IScoreService>(deps, 0), score);
  // An empty position is a valid answer and reads as null. A position past the end throws, and so
  // does an object of the wrong type.
  EXPECT_EQ(OrvDependencyAt<IScoreService>(deps, 1), nullptr);
  EXPECT_THROW(OrvDependencyAt<IScoreService>(deps, 2), std::out_of_range);
  EXPECT_THROW(OrvDependencyAt<StageDirector>(deps, 0), std::bad_cast);
}

class OnLoadLike : public OrvBaseEvent {
 public:
  static constexpr std::string_view kEventName = "OnLoadLike";
};

TEST_F(SingletonTest, BusDeliversOnlyToTheExactType) {
  int base = 0, exact = 0;
  auto a = OrvMessageBus::OnEvent<OrvBaseEvent>().Subscribe([&](const OrvBaseEvent&) { ++base; });
  // OnLoadLike derives from OrvBaseEvent, so a bus that matched by base class would raise both
  // counters.
  auto b = OrvMessageBus::OnEvent<OnLoadLike>().Subscribe([&](const OnLoadLike&) { ++exact; });
  OrvMessageBus::Publish(OnLoadLike());
  EXPECT_EQ(exact, 1);
  EXPECT_EQ(base, 0);
  b.Dispose();
  OrvMessageBus::Publish(OnLoadLike());
  // Stays at 1 because the subscription was disposed before the second publish.
  EXPECT_EQ(exact, 1);
}

}  // namespace
